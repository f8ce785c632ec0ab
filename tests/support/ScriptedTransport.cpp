/*
 * Each request enters through receive, which records it, lets scriptFor pick a script and sends
 * the reply down one of the request's two callbacks, at once or through the scheduler. Path and
 * body field together identify a script. The object's lifetime brackets the static hook in
 * MessageSender, and waiting replies are scheduled with this object as target so that the
 * destructor can cancel them together.
 */
#include "support/ScriptedTransport.h"

#include <memory>
#include <utility>

#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace holdline_test {

ScriptedTransport::ScriptedTransport()
    : _savedFiledId(MessageSender::getFiledId), _savedHostUrl(MessageHolder::_host_url) {
    MessageSender::setTransportForTests([this](const std::string& path, const std::string& body,
                                               const MessageCallback& failure, const MessageCallback& success) {
        receive(path, body, failure, success);
    });
}

ScriptedTransport::~ScriptedTransport() {
    MessageSender::setTransportForTests(nullptr);
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    MessageSender::getFiledId = _savedFiledId;
    MessageHolder::_host_url = _savedHostUrl;
}

void ScriptedTransport::answer(const std::string& path, const std::string& reply, Via via, When when,
                               const std::string& bodyField) {
    // Scripts for "/a" with "type=2" and with no field are kept side by side; answering either one
    // again overwrites it in place.
    for (Script& script : _scripts)
        if (script.path == path && script.bodyField == bodyField) {
            script = Script{path, bodyField, reply, via, when};
            return;
        }
    _scripts.push_back(Script{path, bodyField, reply, via, when});
}

void ScriptedTransport::forget(const std::string& path) {
    std::vector<Script> kept;
    for (Script& script : _scripts)
        if (script.path != path) kept.push_back(std::move(script));
    _scripts.swap(kept);
}

std::vector<std::string> ScriptedTransport::paths() const {
    std::vector<std::string> out;
    for (const Request& request : _requests) out.push_back(request.path);
    return out;
}

size_t ScriptedTransport::count(const std::string& path) const {
    size_t n = 0;
    for (const Request& request : _requests)
        if (request.path == path) ++n;
    return n;
}

std::string ScriptedTransport::lastBody(const std::string& path) const {
    for (auto it = _requests.rbegin(); it != _requests.rend(); ++it)
        if (it->path == path) return it->body;
    return "";
}

bool ScriptedTransport::bodyHolds(const std::string& body, const std::string& pair) {
    size_t start = 0;
    // For "userId=1&type=2" the pieces start at 0 and 9; the next start, 16, is past the size of
    // 15 and ends the loop. Allowing start to equal the size gives an empty body one empty piece.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        if (body.compare(start, end - start, pair) == 0) return true;
        start = end + 1;
    }
    return false;
}

const ScriptedTransport::Script* ScriptedTransport::scriptFor(const std::string& path,
                                                              const std::string& body) const {
    const Script* general = nullptr;
    for (const Script& script : _scripts) {
        if (script.path != path) continue;
        if (script.bodyField.empty()) {
            // The search goes on after a general match, since a later script with a fitting body
            // field takes precedence. Among several fitting fields the earliest added wins.
            if (!general) general = &script;
        } else if (bodyHolds(body, script.bodyField)) {
            return &script;
        }
    }
    return general;
}

void ScriptedTransport::receive(const std::string& path, const std::string& body, const MessageCallback& failure,
                                const MessageCallback& success) {
    // Recorded before any callback runs, so requests sent from inside a callback are listed after
    // this one.
    _requests.push_back({path, body});
    const Script* script = scriptFor(path, body);
    if (!script) {
        failure("NONE");
        return;
    }
    // `script` points into `_scripts`, which a callback may change by calling answer or forget.
    // Callback and reply are therefore copied first, and the scheduled lambda needs its own copies
    // anyway because it runs after the send.
    const MessageCallback callback = script->via == Via::Success ? success : failure;
    const std::string reply = script->reply;
    if (script->when == When::InSend) {
        callback(reply.c_str());
        return;
    }
    // The counter gives each waiting reply its own key, "scripted reply 0", then "scripted reply
    // 1", so that several can wait under the same target.
    const std::string key = "scripted reply " + std::to_string(_nextReply++);
    engine::Director::getInstance()->getScheduler()->schedule(
        [callback, reply](float) { callback(reply.c_str()); }, this, 0.f, 0, 0.f, false, key);
}

}  // namespace holdline_test
