#include "app/Commands.h"

#include <QMap>

namespace marovia::app {
namespace {

QMap<QString, Command>& registry() {
    static QMap<QString, Command> commands;
    return commands;
}

}  // namespace

void CommandRegistry::add(const QString& name, Command command) {
    registry().insert(name, std::move(command));
}

void CommandRegistry::remove(const QString& name) {
    registry().remove(name);
}

bool CommandRegistry::contains(const QString& name) {
    return registry().contains(name);
}

const Command* CommandRegistry::find(const QString& name) {
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : &*it;
}

QStringList CommandRegistry::names() {
    return registry().keys();
}

}  // namespace marovia::app
