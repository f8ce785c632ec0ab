#pragma once
// The game-server transport. A request is a path, a form body and two
// callbacks, failure first and success second, each given the reply text.
// This transport sends nothing: every request is answered inside
// sendMessage, on the calling thread, through its failure callback with
// "NONE"; the success callback never runs. So the game plays offline.
//
// Server discovery asks the landing server ("/getGameServer.json") for the
// game server. Here it fails at once too; onGetUrlSuccess is the reply
// handling for a transport that delivers replies:
//   resultCode 1 and "data" a host ("name" or "name:port": letters, digits,
//     '.', '-', ':'): _host_url becomes "http://" + data + "/Game_server",
//     then the discovery's success callback runs;
//   resultCode 11: getFiledId yields 10169, the failure callback runs;
//   anything else (other codes, no or a non-integer "resultCode", a "data"
//     that is no host, a reply that is no JSON object): getFiledId yields
//     10170, the failure callback runs.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

// A reply handler; the text is never null.
using MessageCallback = std::function<void(const char* reply)>;

class MessageSender {
public:
    // The text id of the message for the last failed discovery (10170 at
    // start).
    static std::function<int()> getFiledId;

    // Both callbacks must be callable; a request with an empty one is
    // refused with an error line and nothing runs.
    static void sendMessage(const std::string& path, const std::string& body, const MessageCallback& failure,
                            const MessageCallback& success);
    // Note the order: success first here.
    static void getServerUrl(const std::function<void()>& success, const std::function<void()>& failure);
    static void clearAllMessage();
    static void setTimeoutForConnect(int32_t seconds);
    static void setTimeoutForRead(int32_t seconds);

    // Tests put a transport of their own in place of the offline one: it
    // receives every request that would be sent (path, body, both
    // callbacks) and may answer through either callback. An empty one puts
    // the offline transport back.
    using Transport = std::function<void(const std::string& path, const std::string& body,
                                         const MessageCallback& failure, const MessageCallback& success)>;
    static void setTransportForTests(Transport transport);
};

// One pending request, alive only during the sending call.
class MessageHolder {
public:
    static void send(const std::string& path, const std::string& body, const MessageCallback& failure,
                     const MessageCallback& success);
    static void getServerUrl(const std::function<void()>& success, const std::function<void()>& failure);
    static void onGetUrlError(const char* reply);
    static void onGetUrlSuccess(const char* reply);

    // The base address of the server in use: the landing server until a
    // discovery names the game server.
    static std::string _host_url;
    static std::function<void()> _getUrlSuccess;
    static std::function<void()> _getUrlFailed;
    static int32_t _to_c;  // connect time-out, seconds (unused here)
    static int32_t _to_r;  // read time-out, seconds (unused here)

    // The landing hosts: the one at start and the one discovery asks.
    static const char* const kDefaultLandingHost;
    static const char* const kDiscoveryLandingHost;
    // "http://" + host + ":10000/Landing_server".
    static std::string landingUrl(const std::string& host);

private:
    MessageHolder(const MessageCallback& failure, const MessageCallback& success)
        : _failure(failure), _success(success) {}
    void receiveCall();

    MessageCallback _failure;
    MessageCallback _success;
};
