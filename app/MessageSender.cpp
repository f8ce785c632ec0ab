/*
 * Answers requests locally and keeps the state of server discovery. MessageSender forwards to
 * MessageHolder::send, which checks the callbacks and then hands the request to a test transport,
 * if one is set, or lets a short-lived holder report failure. Discovery stores its two callbacks
 * in statics and sends its request down the same path; onGetUrlError or onGetUrlSuccess then runs
 * one of them. A new discovery overwrites the stored pair, so a late answer to an earlier one runs
 * the newer callbacks.
 */
#include "app/MessageSender.h"

#include <rapidjson/document.h>

#include <cstring>
#include <memory>
#include <utility>

#include "data/DataController.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "message";
constexpr int kLandingFailedText = 10170;
constexpr int kLandingRefusedText = 10169;

// A host name or address with an optional port, nothing else.
bool isServerAddress(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        // Plain ASCII ranges keep the check independent of the locale. Leaving out '/', '@' and
        // spaces means the text cannot add a path or user part to the address built from it:
        // "name:9000" passes, "name/x" does not.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == ':';
        if (!ok) return false;
    }
    return true;
}

MessageSender::Transport& testTransport() {
    static MessageSender::Transport transport;
    return transport;
}

void runCopy(const std::function<void()>& stored) {
    // The stored callback may start a new discovery, which replaces it.
    std::function<void()> callback = stored;
    if (callback) callback();
}

}  // namespace

std::function<int()> MessageSender::getFiledId = [] { return kLandingFailedText; };

const char* const MessageHolder::kDefaultLandingHost = "landing.holdline.test";
const char* const MessageHolder::kDiscoveryLandingHost = "discovery.holdline.test";
// The host constants are pointers to literals, set before any code runs, so they are ready when
// this string is built at start-up.
std::string MessageHolder::_host_url = MessageHolder::landingUrl(MessageHolder::kDefaultLandingHost);
std::function<void()> MessageHolder::_getUrlSuccess;
std::function<void()> MessageHolder::_getUrlFailed;
int32_t MessageHolder::_to_c = 10;
int32_t MessageHolder::_to_r = 10;

void MessageSender::sendMessage(const std::string& path, const std::string& body, const MessageCallback& failure,
                                const MessageCallback& success) {
    MessageHolder::send(path, body, failure, success);
}

void MessageSender::getServerUrl(const std::function<void()>& success, const std::function<void()>& failure) {
    MessageHolder::getServerUrl(success, failure);
}

// The offline transport answers inside sendMessage, so it leaves no request waiting to be cleared.
void MessageSender::clearAllMessage() {}

void MessageSender::setTransportForTests(Transport transport) { testTransport() = std::move(transport); }

void MessageSender::setTimeoutForConnect(int32_t seconds) { MessageHolder::_to_c = seconds; }
void MessageSender::setTimeoutForRead(int32_t seconds) { MessageHolder::_to_r = seconds; }

std::string MessageHolder::landingUrl(const std::string& host) {
    return "http://" + host + ":10000/Landing_server";
}

void MessageHolder::send(const std::string& path, const std::string& body, const MessageCallback& failure,
                         const MessageCallback& success) {
    if (!failure || !success) {
        // With both callbacks empty, the line names the failure one.
        engine::logError(kTag, "request " + path + " without a " + (failure ? "success" : "failure") +
                                   " callback is not sent");
        return;
    }
    if (testTransport()) {
        // A copy: the test transport may replace itself while it answers.
        MessageSender::Transport transport = testTransport();
        transport(path, body, failure, success);
        return;
    }
    // The holder has its own copies of the callbacks, so the failure callback stays alive while it
    // runs, even if it replaces the function object the caller passed in.
    std::unique_ptr<MessageHolder> holder(new MessageHolder(failure, success));
    holder->receiveCall();
}

void MessageHolder::receiveCall() { _failure("NONE"); }

void MessageHolder::getServerUrl(const std::function<void()>& success, const std::function<void()>& failure) {
    // Stored before the request goes out, because the answer can arrive before sendMessage
    // returns.
    _getUrlSuccess = success;
    _getUrlFailed = failure;
    // A failed discovery leaves this address in place; the default landing host does not come
    // back.
    _host_url = landingUrl(kDiscoveryLandingHost);
    // The order turns round here: sendMessage takes the failure handler first.
    MessageSender::sendMessage("/getGameServer.json", "give me url!", onGetUrlError, onGetUrlSuccess);
}

void MessageHolder::onGetUrlError(const char*) { runCopy(_getUrlFailed); }

void MessageHolder::onGetUrlSuccess(const char* reply) {
    rapidjson::Document doc;
    // Stays 0 when the reply has no usable code, which leads to the general failure at the end.
    int code = 0;
    const rapidjson::Value* data = nullptr;
    // A null reply counts as length 0, so strlen is not called on it.
    if (DataController::parseJson(doc, reply, reply ? std::strlen(reply) : 0) && doc.IsObject()) {
        auto found = doc.FindMember("resultCode");
        if (found != doc.MemberEnd() && found->value.IsInt()) code = found->value.GetInt();
        auto d = doc.FindMember("data");
        if (d != doc.MemberEnd()) data = &d->value;
    } else {
        engine::logWarning(kTag, "discovery reply is not a JSON object");
    }
    if (code == 1) {
        // Taking the length from the value keeps an embedded zero byte in the text, where the
        // character check rejects it; a plain C string would be cut short and might pass.
        if (data && data->IsString() && isServerAddress(std::string(data->GetString(), data->GetStringLength()))) {
            _host_url = "http://" + std::string(data->GetString(), data->GetStringLength()) + "/Game_server";
            runCopy(_getUrlSuccess);
            return;
        }
        // Code 1 without a usable address goes on from here into the failure handling below and
        // yields 10170.
        engine::logWarning(kTag, "discovery reply names no server address");
    }
    if (code == 11) {
        MessageSender::getFiledId = [] { return kLandingRefusedText; };
    } else {
        MessageSender::getFiledId = [] { return kLandingFailedText; };
    }
    // getFiledId is already set at this point, so the callback can read the text id that fits this
    // failure.
    runCopy(_getUrlFailed);
}
