#pragma once
// The host walk online: the desktop host runs in-process on the built
// package with a scripted game server standing in for the offline
// transport. Discovery answers, the version check passes (with one
// mailbox notice), and a guest already known to the device (its id seeded
// in the fresh data directory) logs in with the guest button: the login
// reply gives the sample package's player logged in (login type 1) on
// login day 1, one top-up record, the sign-in board's record with day 1
// reached and unclaimed, one unread mail and a last login of today. A walk
// adds the answers of its own later paths before it runs (answer()).
//
// The touch script starts as the sample scripts do: the consent tap at
// frame 30 (30 down 320 700, 32 up 320 700), then the login panel's guest
// button at (320, 208) once the panel is in, from frame 150 on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "menu/HostWalk.h"
#include "support/ScriptedTransport.h"

namespace menu_test {

// The login reply's parts a walk may change before it runs.
struct OnlinePlayer {
    int loginDays = 1;
    std::string rechargeLast = "5:1";
    std::string rechargeExchange;
    // The board's record as the server keeps it ("id:flag..." per
    // event) and as the client data keeps it ("id:total:reached:claimed").
    std::string events = "1000:0;1001:0";
    std::string clientEvents = ";1000:1:0:-1;1001:0:-1:-1;";
    std::string mails = "501:Welcome:0:1709250000000";
    std::string guides = ";1;2;3;";
};

class OnlineHostWalk : public HostWalk {
protected:
    static constexpr const char* kGuestId = "guest-4711";
    static constexpr const char* kDiscovery = "/getGameServer.json";
    static constexpr const char* kVersion = "/getVersion.json";
    static constexpr const char* kLogin = "/login.json";

    // The login reply for the sample package, last login at `lastLogin`
    // (wall-clock seconds).
    static std::string loginReply(const OnlinePlayer& p, int64_t lastLogin) {
        const std::string ms = std::to_string(lastLogin) + "000";
        return std::string(R"({"resultCode":1,"data":{"token":"tok-online","dailyFlag":0,"usersL":{)") +
               R"("userId":4711,"account":")" + kGuestId + R"(","nickname":"Guest","accounttype":1,"rmb":40,)" +
               R"("vermax":1,"verend":1,"endlessdata":"0:12:0:0:0:2:1:0","farmdata":"0:15:3:0:0:4:0",)" +
               R"("taskmain":"","taskdaily":"","taskactivity":")" + p.events + R"(","emaildata":")" + p.mails +
               R"(","vip":"0","firstcheckpoint":"","endlessexchange":"","loginDays":)" +
               std::to_string(p.loginDays) + R"(,"rechargeExchange":")" + p.rechargeExchange +
               R"(","rechargeLast":")" + p.rechargeLast + R"(","lastLoadingTime":")" + ms + R"("},)" +
               R"("userc":{"gold":1234,"physical":55,"physicalmax":120,"physicaltime":)" +
               std::to_string(lastLogin) + R"(,"datetime":)" + std::to_string(lastLogin) +
               R"(,"totalscore":0,"farmdatac":"","gamedata":")" + std::to_string(lastLogin) +
               R"(:0:0","roledata":";1000:10101:-1:-1:-1:3:0:0:0:1;","equipdata":";101:10101:0;",)" +
               R"("checkpointdata":";1000:1:0:0:1:0:0;","taskmain":"","taskdaily":"","taskactivity":")" +
               p.clientEvents + R"(","itemdata":"","vipdata":"","enemy":"","weaponforkill":"",)" +
               R"("selectedcharacter":"1000","chapter":"1","guideid":")" + p.guides +
               R"(","elitenumber":"0:0"}}})";
    }

    // Seeds the guest id and scripts discovery, the version check and the
    // login; the walk's own answers come after, then walk() runs it.
    void goOnline(const OnlinePlayer& p = OnlinePlayer()) {
        const std::filesystem::path dir = data();
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/"));
        ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_qaccount", kGuestId));
        transport.answer(kDiscovery, R"({"resultCode":1,"data":"game.holdline.test:8080"})");
        transport.answer(kVersion, R"({"resultCode":1,"data":{"updateMap":{"systemNotice":[)"
                                   R"({"title":"Notice","content":"Welcome back","type":1}]}}})");
        transport.answer(kLogin, loginReply(p, DataController::GetCurrentS()));
    }

    holdline_test::ScriptedTransport transport;
};

}  // namespace menu_test
