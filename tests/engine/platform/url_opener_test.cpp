// Only absolute web addresses reach the system's opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace {

using engine::UrlOpener;

// Runs each address through both IsWebAddress and OpenWebPage, which must agree. The handler
// replaces the system's opener, so no browser starts and the list shows exactly what was passed
// on.
TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://store.example/app?id=42", true},
        {"HTTP://Store.Example:8080/rate#top", true},
        {"http://store.example", true},
        {"https://store.example/a@b", true},  // an '@' in the path is not user information
        {"", false},
        {"store.example/app", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"market://details?id=42", false},
        {"https://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"https://good.example@evil.example/", false},
        {"https://store.example/ app", false},
        {"https://store.example/\napp", false},
        {" https://store.example/", false},
    };
    std::vector<std::string> opened;
    UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        // Reports success every time, so a false from OpenWebPage can only come from the address
        // check.
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(UrlOpener::OpenWebPage(c.url), c.web) << c.url;
        // The return value alone would not show whether a refused address had still reached the
        // handler.
        EXPECT_EQ(opened.size(), c.web ? 1u : 0u) << c.url;
    }
    // The handler refers to the local list, so it must be replaced before the list goes out of
    // scope.
    UrlOpener::SetHandler({});
}

}  // namespace
