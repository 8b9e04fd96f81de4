#include "dialogs_support.h"
#include "core/versionstamp.h"
#include "updater/dialogs/dlgftpbegend.h"
#include "updater/regaccess.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <optional>

namespace {
const QString kSettingsKey = QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello\\Morvady");

using BegEndTest = DialogsTest;

QStringList VisibleButtons(const QWidget* dlg)
{
    QStringList shown;
    for (int id : {1, 2, 4})
        if (Control(dlg, id)->isVisibleTo(const_cast<QWidget*>(dlg)))
            shown << QString::number(id);
    return shown;
}

TEST_F(BegEndTest, FinishModesShowOneButtonAndAlwaysCancel)
{
    const struct {
        int mode;
        const char* text;
        bool closeBox;
    } cases[] = {{2, "Finish", false}, {3, "Yes", true}, {4, "Close", false}, {5, "OK", true}};
    for (const auto& c : cases) {
        CDlgFtpBegEnd dlg;
        QStringList shown;
        QString text;
        WhenModal([&](QWidget* w) {
            shown = VisibleButtons(w);
            text = Control<QPushButton>(w, 2)->text();
            if (c.closeBox)
                w->close();
            else
                Control<QPushButton>(w, 2)->click();
        });
        EXPECT_EQ(dlg.DoModal(c.mode, 21643, 21641), IDCANCEL) << c.mode;
        EXPECT_EQ(shown, QStringList{QStringLiteral("2")}) << c.mode;
        EXPECT_EQ(text, QLatin1String(c.text)) << c.mode;
        EXPECT_FALSE(dlg.m_bRepair);
    }
}

TEST_F(BegEndTest, EnterRightAfterOpeningAnswersNo)
{
    for (int mode : {0, 1}) {
        CDlgFtpBegEnd dlg;
        QString yes, no;
        WhenModal([&](QWidget* w) {
            yes = Control<QPushButton>(w, 1)->text();
            no = Control<QPushButton>(w, 2)->text();
            PressKey(w, Qt::Key_Return);
        });
        EXPECT_EQ(dlg.DoModal(mode, 21642, 21648), IDCANCEL) << mode;
        EXPECT_EQ(yes, QStringLiteral("Yes"));
        EXPECT_EQ(no, QStringLiteral("No"));
    }
}

TEST_F(BegEndTest, OfflineChoiceAndRepair)
{
    // Ticked and cleared again: not offline; Yes.
    {
        CDlgFtpBegEnd dlg;
        bool startedTicked = true;
        QStringList shown;
        WhenModal([&](QWidget* w) {
            auto* offline = Control<QCheckBox>(w, 1001);
            startedTicked = offline->isChecked();
            shown = VisibleButtons(w);
            offline->click();
            offline->click();
            Control<QPushButton>(w, 1)->click();
        });
        EXPECT_EQ(dlg.DoModal(1, 21642, 21648), IDOK);
        EXPECT_FALSE(startedTicked);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
        EXPECT_FALSE(dlg.m_bOffline);
        EXPECT_FALSE(dlg.m_bRepair);
    }
    // Ticked, then Repair: IDOK with both choices.
    {
        CDlgFtpBegEnd dlg;
        WhenModal([](QWidget* w) {
            Control<QCheckBox>(w, 1001)->click();
            Control<QPushButton>(w, 4)->click();
        });
        EXPECT_EQ(dlg.DoModal(1, 21642, 21648), IDOK);
        EXPECT_TRUE(dlg.m_bRepair);
        EXPECT_TRUE(dlg.m_bOffline);
    }
}

TEST_F(BegEndTest, ApplicationNameReplacedInCaptionTitleAndMessage)
{
    const struct {
        int titleId, textId;
        QString title;
        int namesInMessage;
    } cases[] = {
        {21642, 21656, QStringLiteral("Welcome to Morvady - the Tarvello update software"), 2},
        {21651, 21640, QStringLiteral("Action required"), 1},
    };
    for (const auto& c : cases) {
        CDlgFtpBegEnd dlg;
        QString caption, title, message;
        WhenModal([&](QWidget* w) {
            caption = w->windowTitle();
            title = Control<QLabel>(w, 1342)->text();
            message = Control<QPlainTextEdit>(w, 1008)->toPlainText();
            w->close();
        });
        dlg.DoModal(4, c.titleId, c.textId);
        EXPECT_EQ(caption, QStringLiteral("Tarvello update by Morvady  v") + ProgramVersionText());
        EXPECT_EQ(title, c.title);
        EXPECT_FALSE(message.contains(QStringLiteral("%1")));
        EXPECT_EQ(message.count(QStringLiteral("Tarvello")), c.namesInMessage) << qPrintable(message);
        EXPECT_FALSE(message.contains(u'\r'));
    }
    // A text id the tables lack shows empty.
    CDlgFtpBegEnd dlg;
    QString title = QStringLiteral("unset");
    WhenModal([&](QWidget* w) {
        title = Control<QLabel>(w, 1342)->text();
        w->close();
    });
    dlg.DoModal(2, 29999, 21641);
    EXPECT_TRUE(title.isEmpty());
}

TEST_F(BegEndTest, RepeatBoxWritesAutoUpdateAtEveryClick)
{
    const struct {
        const char* ini;
        bool ticked;
        const char* afterClick; // the stored value after one click; null: nothing stored
    } cases[] = {
        {"[Software/Norvellia/ALPHA/Tarvello/Morvady]\nHTTP Server=x\n", true, "0"},
        {"[Software/Norvellia/ALPHA/Tarvello/Morvady]\nAuto Update=0\n", false, "1"},
        {"[Software/Norvellia/ALPHA/Tarvello/Morvady]\nAuto Update=5\n", true, "0"},
        {"[Software/Norvellia/ALPHA/Tarvello/Files]\nLanguage=en\n", true, nullptr}, // no settings key
    };
    for (const auto& c : cases) {
        Registry(c.ini);
        CDlgFtpBegEnd dlg;
        bool ticked = !c.ticked;
        std::optional<QString> stored;
        WhenModal([&](QWidget* w) {
            auto* box = Control<QCheckBox>(w, 1000);
            ticked = box->isChecked();
            box->click();
            // Written at once, before the answer.
            stored = settings::ReadKeyValue(kSettingsKey, QStringLiteral("Auto Update"));
            PressKey(w, Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(0, 21642, 21640), IDCANCEL);
        EXPECT_EQ(ticked, c.ticked) << c.ini;
        if (c.afterClick)
            EXPECT_EQ(stored, QString::fromLatin1(c.afterClick)) << c.ini;
        else
            EXPECT_FALSE(stored.has_value()) << c.ini;
    }
}

TEST_F(BegEndTest, RememberedPositionStaysOnAScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int x, y;
        QPoint expected;
    } cases[] = {{40, 30, QPoint(40, 30)}, {-20000, 15000, screen.topLeft()}};
    for (const auto& c : cases) {
        settings::WriteProfileInt(QStringLiteral("DialogFTP"), QStringLiteral("ScreenXPos"), c.x);
        settings::WriteProfileInt(QStringLiteral("DialogFTP"), QStringLiteral("ScreenYPos"), c.y);
        CDlgFtpBegEnd dlg;
        dlg.m_bRememberPosition = true;
        QPoint at;
        WhenModal([&](QWidget* w) {
            at = w->frameGeometry().topLeft();
            w->move(at + QPoint(7, 9)); // a move by the user is remembered
            w->close();
        });
        dlg.DoModal(2, 21643, 21641);
        EXPECT_EQ(at, c.expected);
        EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogFTP"), QStringLiteral("ScreenXPos"), 0), at.x() + 7);
        EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogFTP"), QStringLiteral("ScreenYPos"), 0), at.y() + 9);
    }
}

TEST_F(BegEndTest, RendersBannerBesideTheWhitePanel)
{
    CDlgFtpBegEnd dlg;
    QImage image;
    QSize banner;
    QRect panel;
    WhenModal([&](QWidget* w) {
        image = w->grab().toImage();
        banner = Control<QLabel>(w, 1011)->pixmap().size();
        panel = Control(w, 1343)->geometry();
        w->close();
    });
    dlg.DoModal(2, 21643, 21641);
    // 163 x 312 scaled by min((164 - 4) / 163, (312 - 20) / 312).
    EXPECT_EQ(banner, QSize(152, 292));
    ASSERT_FALSE(image.isNull());
    const qreal dpr = image.devicePixelRatio();
    auto at = [&](int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    EXPECT_EQ(at(panel.right() - 3, panel.bottom() - 3), QColor(Qt::white));
    EXPECT_NE(at(panel.left() / 2, panel.top() + panel.height() / 2), QColor(Qt::white));
}

} // namespace
