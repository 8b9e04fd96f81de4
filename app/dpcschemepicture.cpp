/*
 * Keeps the registered factory in a function-local static, built at first use, so registering
 * during static initialisation works whatever the initialisation order.
 */
#include "app/dpcschemepicture.h"

namespace {
DpCSchemePictureFactory& DpCSchemePictureFactoryInstance()
{
    static DpCSchemePictureFactory factory;
    return factory;
}
} // namespace

void RegisterDpCSchemePicture(DpCSchemePictureFactory factory) { DpCSchemePictureFactoryInstance() = std::move(factory); }

std::unique_ptr<IDpCSchemePicture> NewDpCSchemePicture()
{
    const DpCSchemePictureFactory& factory = DpCSchemePictureFactoryInstance();
    return factory ? factory() : nullptr;
}
