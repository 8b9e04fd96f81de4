/*
 * Keeps one replaceable factory in a function-local static, made at first use, and hands each
 * dialog it makes to the caller as sole owner.
 */
#include "app/dlgcreatemodule.h"

#include <utility>

namespace {
CreateModuleDialogFactory& Factory()
{
    static CreateModuleDialogFactory factory;
    return factory;
}
} // namespace

void RegisterCreateModuleDialog(CreateModuleDialogFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CDlgCreateModule> NewCreateModuleDialog(QWidget* parent, CDlgCreateModule::INotification* notification)
{
    return Factory() ? Factory()(parent, notification) : nullptr;
}
