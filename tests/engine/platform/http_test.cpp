/*
 * Runs requests against servers on the loopback interface and checks how answers, silence and
 * delivery times are reported, and separately which bodies parse as a number. Requests complete in
 * the background, so a test polls the request object it got from Http::Get, or steps frames with
 * DeliverFinished when delivery is locked to frames. The timeout and the frame lock belong to Http
 * as a whole, not to one request, so a test that changes them sets them back before it ends.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform/Http.h"
#include "support/PhpServer.h"

using namespace engine;

namespace {
using testsupport::PhpServer;

// The loop has no limit of its own and relies on each request ending by an answer, an error or the
// timeout. It does not suit frame-locked delivery, where isDone waits for DeliverFinished.
std::shared_ptr<HttpRequest> GetAndWait(const std::string& url) {
    auto r = Http::Get(url);
    while (!r->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return r;
}
}  // namespace

TEST(HttpTest, TimeServiceAnswersUtcSeconds) {
    PhpServer server(std::string(PLANETEE_SOURCE_DIR) + "/server");
    auto r = GetAndWait(server.url() + "/timestamp.php");
    ASSERT_EQ(r->responseCode(), 200) << r->error();
    uint32_t now = 0;
    ASSERT_TRUE(ParseUnsigned32(r->text(), now)) << r->text();
    // Five seconds leave room for whole-second rounding and a slow transfer.
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_EQ(GetAndWait(server.url() + "/missing.php")->responseCode(), 404);
}

TEST(HttpTest, SilentServerCountsAsNoAnswerAfterTheTimeout) {
    // A socket that accepts connections but never answers.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system pick a free one; getsockname reads it back below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The system completes connections in the backlog without a call to accept, so the client
    // connects and then waits in vain.
    listen(s, 4);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const double saved = Http::timeoutSeconds;
    Http::timeoutSeconds = 0.3;
    auto r = GetAndWait("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/timestamp.php");
    Http::timeoutSeconds = saved;
    close(s);
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_FALSE(r->error().empty());
    // With nothing listening the connection fails at once, and that too must give code 0, unlike
    // the 404 of a server that did answer.
    EXPECT_EQ(GetAndWait("http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()))->responseCode(), 0);
    Http::WaitAll();
}

TEST(HttpTest, BodyMustBeAnUnsigned32BitDecimal) {
    struct Case {
        const char* body;
        bool ok;
        uint32_t value;
    };
    // 4294967295 is the largest value that fits; one more must be refused, not wrapped to 0. A
    // single newline at the end is accepted, but spaces and signs are not.
    const Case cases[] = {
        {"1700000000", true, 1700000000u}, {"0", true, 0u},          {"4294967295", true, 4294967295u},
        {"1700000000\n", true, 1700000000u}, {"4294967296", false, 0}, {"-1", false, 0},
        {"+5", false, 0},                  {" 5", false, 0},         {"5 ", false, 0},
        {"", false, 0},                    {"12a", false, 0},        {"99999999999999999999", false, 0},
        {"<html>500</html>", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t v = 0;
        EXPECT_EQ(ParseUnsigned32(c.body, v), c.ok) << c.body;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.body;
        }
    }
}

// On the virtual clock an answer reaches the game in the frame its delay names, neither earlier
// when the service is quick nor later when it is slow (the frame waits for it).
TEST(HttpTest, OnTheVirtualClockAnswersComeInTheirFrameHoweverFastTheServiceIs) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("planetee-http-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "slow.php") << "<?php usleep(400000); echo 7;";
    std::ofstream(root / "quick.php") << "<?php echo 8;";
    PhpServer server(root.string());
    Http::ResetDelivery();
    Http::SetFrameLocked(true);
    Http::SetAnswerFrames(3);
    for (const char* name : {"slow", "quick"}) {
        SCOPED_TRACE(name);
        Http::DeliverFinished();  // the frame in which the request is made
        auto r = Http::Get(server.url() + "/" + name + ".php");
        // The quick answer is complete before the frames are counted, so isDone still being false
        // after two of them shows that it is held back.
        if (std::string(name) == "quick")
            while (!r->transferFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Http::DeliverFinished();
        Http::DeliverFinished();
        EXPECT_FALSE(r->isDone());
        // This is the third frame after the request. For the slow script, which sleeps 400 ms, the
        // call has to block until the answer is there.
        Http::DeliverFinished();
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->responseCode(), 200) << r->error();
    }
    Http::SetFrameLocked(false);
    Http::ResetDelivery();
    Http::WaitAll();
    std::filesystem::remove_all(root);
}
