/*
 * Checks which window BringInstanceForward picks and returns: a visible modal dialog if there is
 * one, otherwise the main window passed in, and null when there is no main window yet.
 */
#include "ui/instanceactivation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>

namespace {

TEST(InstanceActivation, ModalDialogComesForwardElseTheMainWindow)
{
    QMainWindow main;
    main.show();
    EXPECT_EQ(BringInstanceForward(&main), &main);

    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(BringInstanceForward(&main), &dialog);

    dialog.hide();
    QApplication::processEvents();
    EXPECT_EQ(BringInstanceForward(&main), &main);
}

TEST(InstanceActivation, BeforeTheMainWindowExistsOnlyBeeps)
{
    EXPECT_EQ(BringInstanceForward(nullptr), nullptr);
}

} // namespace
