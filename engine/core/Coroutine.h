#pragma once
// The coroutine support library under one name: the standard header where the library has it,
// else the Coroutines TS header of older libc++ (the web toolchain's), which the compiler
// accepts for C++20 coroutines too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
