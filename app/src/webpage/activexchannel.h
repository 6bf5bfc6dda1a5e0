#pragma once
// The page side's way to its automation objects: the object that the result page's channel
// publishes as "activeX", and the script that gives the page its ActiveXObject constructor.
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QWebEngineScript>

#include "webpage/pageobjects.h"

class ActiveXChannel : public QObject {
    Q_OBJECT
public:
    explicit ActiveXChannel(QObject* parent = nullptr) : QObject(parent) {}

    webpage::PageObjects& objects() { return objects_; }

    // {"handle": number} of a new object of the class progId names, or {"error": text}.
    Q_INVOKABLE QJsonObject create(const QJsonValue& progId);
    // {"value": the answer} of the method of the object handle, called with args, or {"error": text}.
    Q_INVOKABLE QJsonObject call(const QJsonValue& handle, const QJsonValue& method, const QJsonValue& args);

private:
    webpage::PageObjects objects_;
};

// Run at the creation of each document of the page, in the page's own script world: defines
// ActiveXObject, whose objects send every call over the channel (calls made before the channel
// is ready wait for it). Each method call answers a Promise of the method's answer; failures are
// written to the page's console.
QWebEngineScript activeXObjectScript();
