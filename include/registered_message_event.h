#pragma once
// A registered window message travels to a Qt window as this one event type, carrying the id
// that platform::registerWindowMessage gave its name. Shared by the word window library and
// the application, which posts the capture notification.
#include <QEvent>
#include <cstdint>

class RegisteredMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 0x0C00);

    explicit RegisteredMessageEvent(uint32_t messageId) : QEvent(EventType), messageId_(messageId) {}
    uint32_t messageId() const { return messageId_; }

private:
    uint32_t messageId_;
};
