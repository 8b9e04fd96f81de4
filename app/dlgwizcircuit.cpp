#include "app/dlgwizcircuit.h"

#include <utility>

namespace {
WizCircuitFactory& Factory()
{
    static WizCircuitFactory factory;
    return factory;
}
} // namespace

void RegisterWizCircuitDialog(WizCircuitFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CDlgWizCircuit> NewWizCircuitDialog(QWidget* parent) { return Factory() ? Factory()(parent) : nullptr; }
