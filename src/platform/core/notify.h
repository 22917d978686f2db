// notify.h — typed notifications between a document and its views (docview). Every code
// has exactly one payload type, named by a specialisation of TNotifyPayload;
// the payload travels as a TNotifyItem that remembers the type it was made
// from, so a receiver gets it back only as that type and never misreads it.
//
// Sending:   doc.Notify<vnObjectChanged>(payload, exclude);  doc.Notify<vnRefresh>();
//            doc.Query<vnQueryApply>(query);
// Receiving: Responses().On<vnObjectChanged>([this](const ViewNotificationStruct& s) {...});
//            in the view's constructor (the default TView::Notify dispatches them),
//            or PayloadOf<vnObjectChanged>(code, item) inside an own Notify.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <type_traits>

namespace vek {

// The payload type of codes that carry none.
struct TNoPayload {};

// The payload type of a code: `using type = ...;` in a specialisation next to
// the code's definition. A code without one cannot be sent or received typed.
template <int Code>
struct TNotifyPayload;

template <int Code>
using NotifyPayloadOf = typename TNotifyPayload<Code>::type;

template <int Code>
inline constexpr bool kNotifyHasPayload = !std::is_same_v<NotifyPayloadOf<Code>, TNoPayload>;

// A payload and its type. It points into the sender's frame and lives for the
// length of the broadcast; receivers copy what they keep.
class TNotifyItem {
public:
    TNotifyItem() = default;
    template <class T>
    explicit TNotifyItem(const T& payload) : data_(&payload), type_(TypeTag<T>()) {}

    // The payload when it was sent as a T, else null.
    template <class T>
    const T* Get() const {
        return data_ && type_ == TypeTag<T>() ? static_cast<const T*>(data_) : nullptr;
    }
    bool IsEmpty() const { return data_ == nullptr; }

private:
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    const void* data_ = nullptr;
    const void* type_ = nullptr;
};

// The payload of the code when the notification is that code and carries its
// payload type; null otherwise.
template <int Code>
const NotifyPayloadOf<Code>* PayloadOf(int code, const TNotifyItem& item) {
    return code == Code ? item.Get<NotifyPayloadOf<Code>>() : nullptr;
}

// A view's response table: the codes it handles, each with a handler that
// gets the payload as its own type. A notification whose payload is not of
// the code's type finds no entry and passes the view by.
class TNotifyTable {
public:
    // handler: bool(const Payload&), or bool() for a code without payload.
    template <int Code, class Handler>
    void On(Handler handler) {
        using Payload = NotifyPayloadOf<Code>;
        if constexpr (kNotifyHasPayload<Code>) {
            static_assert(std::is_invocable_r_v<bool, Handler, const Payload&>,
                          "the handler must take the code's payload type");
            handlers_[Code] =
                [h = std::move(handler)](const TNotifyItem& item) -> std::optional<bool> {
                const Payload* payload = item.Get<Payload>();
                if (!payload) return std::nullopt;
                return h(*payload);
            };
        } else {
            static_assert(std::is_invocable_r_v<bool, Handler>,
                          "a code without payload has a handler without argument");
            handlers_[Code] = [h = std::move(handler)](const TNotifyItem&) -> std::optional<bool> {
                return h();
            };
        }
    }
    bool Handles(int code) const { return handlers_.count(code) != 0; }
    // The handler's answer, or nothing when the table has no entry for it.
    std::optional<bool> Dispatch(int code, const TNotifyItem& item) const {
        const auto it = handlers_.find(code);
        if (it == handlers_.end()) return std::nullopt;
        return it->second(item);
    }

private:
    std::map<int, std::function<std::optional<bool>(const TNotifyItem&)>> handlers_;
};

}  // namespace vek
