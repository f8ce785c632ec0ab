#pragma once
// A game-server transport for tests. While it lives it stands in for the
// offline transport (MessageSender::setTransportForTests), so every request
// the game sends, server discovery ("/getGameServer.json") included, comes
// here. It records each request and answers it by its script:
//
//   answer(path, reply)                       success, inside the send
//   answer(path, reply, Via::Failure)         through the failure callback
//   answer(path, reply, Via::Success, When::NextFrame)
//                                             on the next frame's scheduler
//                                             run, after the send returned
//   answer(path, reply, ..., "type=2")        only requests whose form body
//                                             holds that pair
//
// A script holds until it is replaced or forgotten; a script with a body
// field wins over one without. A request without a script fails inside the
// send with "NONE", as the offline transport answers. Replies due on the
// next frame that have not run when the transport goes are dropped.
//
// It also puts back what discovery changes (the failure text id and the
// server address) when it goes, so a test leaves no trace in the next.
// Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/MessageSender.h"

namespace holdline_test {

class ScriptedTransport {
public:
    enum class Via { Success, Failure };
    enum class When { InSend, NextFrame };

    struct Request {
        std::string path;
        std::string body;
    };

    ScriptedTransport();
    ~ScriptedTransport();
    ScriptedTransport(const ScriptedTransport&) = delete;
    ScriptedTransport& operator=(const ScriptedTransport&) = delete;

    void answer(const std::string& path, const std::string& reply, Via via = Via::Success,
                When when = When::InSend, const std::string& bodyField = "");
    // Drops every script for path (with or without a body field).
    void forget(const std::string& path);

    const std::vector<Request>& requests() const { return _requests; }
    // The paths of the requests, in the order they were sent.
    std::vector<std::string> paths() const;
    size_t count(const std::string& path) const;
    // The body of the last request to path; empty when there was none.
    std::string lastBody(const std::string& path) const;
    void clearRequests() { _requests.clear(); }

    // Whether the form body holds the pair exactly ("type=2" in
    // "userId=1&type=2", not in "type=20").
    static bool bodyHolds(const std::string& body, const std::string& pair);

private:
    struct Script {
        std::string path;
        std::string bodyField;
        std::string reply;
        Via via;
        When when;
    };
    void receive(const std::string& path, const std::string& body, const MessageCallback& failure,
                 const MessageCallback& success);
    const Script* scriptFor(const std::string& path, const std::string& body) const;

    std::vector<Script> _scripts;
    std::vector<Request> _requests;
    unsigned _nextReply = 0;
    std::function<int()> _savedFiledId;
    std::string _savedHostUrl;
};

}  // namespace holdline_test
