// The start panel rendered in its four looks; the pictures go to screenshots/ of the working
// folder for a look, and every text on show must fit its control.
#include "vantrixwizard_support.h"
#include "panelrender_support.h"

#include <QDir>


TEST_F(VantrixWizardTest, StartPanelLooks)
{
    const struct {
        const char* name;
        QStringList options;
        const char* control;
        const char* version;
    } cases[] = {
        {"not-connected", {}, "unplug", nullptr},
        {"connected", {}, nullptr, "1.2.3.4"},
        {"boot-mode", {}, "fault boot 23", "Boot mode"},
        {"upload-withheld", {QStringLiteral("--data-version"), QStringLiteral("4029")}, nullptr, "1.2.3.4"},
    };
    for (const auto& c : cases) {
        StartEmulator(c.options);
        if (c.control) {
            ASSERT_EQ(m_Emulator.Control(QString::fromLatin1(c.control)), "ok");
        }
        ShowWizard();
        m_pWizard->resize(720, 460);
        if (c.version) {
            ASSERT_TRUE(WaitForVersion(QString::fromLatin1(c.version))) << c.name;
        } else {
            // Unplugged: what the panel shows from its start on.
            ASSERT_EQ(Version(), m_Texts.Text(23170)) << c.name;
        }
        QCoreApplication::processEvents();
        SaveShot(m_pWizard.get(), QStringLiteral("start-") + QString::fromLatin1(c.name));
        EXPECT_EQ(CutTexts(Panel()), QStringList()) << c.name;
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}
