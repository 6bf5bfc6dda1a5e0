/*
 * Connects the page's script to PageObjects. The channel calls create and call with raw JSON
 * values; each checks their types, turns the arguments into ScriptValues and answers a JSON object
 * that holds either "handle" or "value", or else "error". activeXObjectScript builds the script
 * that gives the page its constructor: the channel library and the proxy code run inside one
 * function. Each proxy first waits for its create answer, then sends one call per method it runs.
 */
#include "activexchannel.h"

#include <QFile>
#include <QJsonArray>

#include <vector>

namespace {

// Every refusal has this one shape, {"error": text}, and the wrapper script tests only
// answer.error !== undefined to tell a refusal from a result.
QJsonObject failure(const std::string& text) { return {{QStringLiteral("error"), QString::fromStdString(text)}}; }

// Nothing (std::monostate) and any other alternative become JSON null, so a method that answers
// nothing reaches the page as {"value": null}.
QJsonValue toJson(const webpage::ScriptValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    if (const double* number = std::get_if<double>(&value)) return *number;
    if (const auto* text = std::get_if<std::u16string>(&value)) return QString::fromStdU16String(*text);
    return QJsonValue::Null;
}

// The page's wrapper: its objects are proxies whose every property is a method that goes over
// the channel. The channel's own script stays inside the wrapper's scope.
constexpr char WrapperStart[] = "(function () {\n";
// The proxy answers undefined for "then" and for symbol keys, so an object that is awaited or
// handed to a Promise is not taken for a promise. Every other name becomes a method that first
// waits for the create answer; if creation was refused, the call resolves to undefined.
constexpr char WrapperEnd[] = R"js(
const bridge = new Promise(resolve => {
  new QWebChannel(qt.webChannelTransport, channel => resolve(channel.objects.activeX));
});
function ask(name, ...args) {
  return bridge.then(activeX => new Promise(resolve => activeX[name](...args, resolve)));
}
function ActiveXObject(progId) {
  if (!new.target) throw new TypeError("ActiveXObject must be called with new");
  const created = ask("create", progId).then(answer => {
    if (answer.error !== undefined) console.error(answer.error);
    return answer;
  });
  return new Proxy({}, {
    get(target, name) {
      if (typeof name !== "string" || name === "then") return undefined;
      return (...args) => created.then(object => {
        if (object.error !== undefined) {
          console.error("ActiveXObject: \"" + name + "\" not called, the object was refused");
          return undefined;
        }
        return ask("call", object.handle, name, args).then(answer => {
          if (answer.error === undefined) return answer.value;
          console.error(answer.error);
          return undefined;
        });
      });
    }
  });
}
Object.defineProperty(window, "ActiveXObject", {value: ActiveXObject});
})();
)js";

}  // namespace

QJsonObject ActiveXChannel::create(const QJsonValue& progId)
{
    // A class name that is not a string is refused here, before PageObjects is reached.
    if (!progId.isString()) return failure("ActiveXObject: the class name must be a text");
    const webpage::PageObjects::Created created = objects_.create(progId.toString().toStdU16String());
    if (!created.error.empty()) return failure(created.error);
    return {{QStringLiteral("handle"), created.handle}};
}

QJsonObject ActiveXChannel::call(const QJsonValue& handle, const QJsonValue& method, const QJsonValue& args)
{
    if (!handle.isDouble() || !method.isString() || !args.isArray())
        return failure("ActiveXObject: a call needs an object, a method name and an argument list");
    const QJsonArray list = args.toArray();
    // The count is checked before any argument is converted, with the same limit that
    // PageObjects::call checks again.
    if (static_cast<size_t>(list.size()) > webpage::PageObjects::MaxArguments)
        return failure("ActiveXObject: a call takes at most 16 arguments here");
    std::vector<webpage::ScriptValue> values;
    for (const QJsonValue& arg : list) {
        // Argument positions count from 1: if the third argument is a list, values holds 2 entries
        // at that point and the message says "argument 3".
        if (arg.isNull() || arg.isUndefined())
            values.emplace_back(std::monostate{});
        else if (arg.isBool())
            values.emplace_back(arg.toBool());
        else if (arg.isDouble())
            values.emplace_back(arg.toDouble());
        else if (arg.isString())
            values.emplace_back(arg.toString().toStdU16String());
        else
            return failure("ActiveXObject: argument " + std::to_string(values.size() + 1) +
                           " is an object or a list, which no method takes here");
    }
    // The handle stays a double, and PageObjects::call decides whether it names a live object.
    const webpage::PageObjects::Answer answer = objects_.call(handle.toDouble(), method.toString().toStdU16String(), values);
    if (!answer.error.empty()) return failure(answer.error);
    return {{QStringLiteral("value"), toJson(answer.value)}};
}

QWebEngineScript activeXObjectScript()
{
    // The channel library is read from Qt's resources and put inside the wrapper's function, so
    // QWebChannel does not become a global of the page.
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("ActiveXObject"));
    // Injected at document creation, so ActiveXObject exists before any script written into the
    // document runs.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Only the main frame gets the constructor.
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QLatin1String(WrapperStart) + QString::fromUtf8(channelScript.readAll()) +
                         QString::fromUtf8(WrapperEnd));
    return script;
}
