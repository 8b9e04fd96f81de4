/*
 * Holds the one registered wizard factory and a non-owning pointer to the circuit being prepared.
 */
#include "app/dlgwizcircuit.h"

#include <utility>

namespace {
// Built on the first call, so registration during static initialisation works too.
WizCircuitFactory& Factory()
{
    static WizCircuitFactory factory;
    return factory;
}

const CTable* g_pInPreparation = nullptr;
} // namespace

void RegisterWizCircuitDialog(WizCircuitFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CDlgWizCircuit> NewWizCircuitDialog(QWidget* parent) { return Factory() ? Factory()(parent) : nullptr; }

void SetCircuitInPreparation(const CTable* circuit) { g_pInPreparation = circuit; }

const CTable* CircuitInPreparation() { return g_pInPreparation; }
