// The browser's live copy of a dialog: the host window, its information
// texts, and who closes what.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

#include "DialogFixtures.h"
#include "QtTestApp.h"
#include "dialogs/DialogHost.h"
#include "exeimage/ExeImage.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::Bytes;
using test::DlgTemplate;

// Qt's deleteLater() only posts a DeferredDelete event, and these tests run no event loop, so the
// pending ones are delivered here by hand; the null receiver means those of every object. Call it
// after closing a window and before checking that a QPointer has gone null.
void DeletePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class DialogPreview : public ::testing::Test {
protected:
    // TestApp() comes first because widgets need an application object. The three dialogs differ
    // in where the unknown class sits: nowhere in 100, last in 101, first in FIRSTUNKNOWN. That is
    // enough to reach the plain, the stripped and the failed result of Show.
    void SetUp() override {
        test::TestApp();
        DlgTemplate whole;
        whole.Caption = "Whole";
        whole.Items = {test::Button(0x1, "OK", 1), test::Button(0x0, "Cancel", 2)};
        DlgTemplate lastUnknown = whole;
        lastUnknown.Items.push_back(test::Item(std::string("NoSuchClass"), 0));
        DlgTemplate firstUnknown = whole;
        firstUnknown.Items.insert(firstUnknown.Items.begin(), test::Item(std::string("NoSuchClass"), 0));
        test::PeBuilder pe;
        pe.Add(std::uint32_t{5}, std::uint32_t{100}, test::BuildClassicDialog(whole));
        pe.Add(std::uint32_t{5}, std::uint32_t{101}, test::BuildExtendedDialog(lastUnknown));
        pe.Add(std::uint32_t{5}, std::string("FIRSTUNKNOWN"), test::BuildClassicDialog(firstUnknown));
        file_ = dir_.Write("preview.exe", pe.Build());
    }

    test::TempDir dir_;
    std::string file_;
};

TEST_F(DialogPreview, HostOwnsTheDialog) {
    DialogHost::Preview p = DialogHost::Show(file_, "#100");
    ASSERT_TRUE(p.Host);
    // A QPointer turns null when its object is destroyed, so the checks after the click can see
    // the deletion; a raw pointer would dangle instead.
    QPointer<DialogHost> host = p.Host;
    EXPECT_EQ(p.Info, "");
    EXPECT_EQ(host->windowTitle(), "Click anywhere on the window to close the dialog.");
    EXPECT_EQ(host->width(), 500);
    EXPECT_TRUE(host->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(host->isVisible());
    QPointer<DialogWindow> dialog = host->Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), host.data());
    EXPECT_EQ(host->Stripped(), 0);

    // A click anywhere on the host closes it, and the dialog with it.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the click before it returns, so only the deletion is left for
    // DeletePending.
    QCoreApplication::sendEvent(host, &click);
    DeletePending();
    EXPECT_FALSE(host);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogPreview, CancelClosesOnlyTheDialog) {
    DialogHost::Preview p = DialogHost::Show(file_, "#100");
    ASSERT_TRUE(p.Host);
    QPointer<DialogHost> host = p.Host;
    QPointer<DialogWindow> dialog = host->Dialog();
    ASSERT_TRUE(dialog);
    // Controls() follows the order of the template's items, so index 1 is the Cancel button with
    // id 2. Inner is the Qt button itself.
    auto* cancel = qobject_cast<QAbstractButton*>(dialog->Controls()[1].Inner);
    ASSERT_TRUE(cancel);
    cancel->click();
    DeletePending();
    EXPECT_FALSE(dialog);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->isVisible());
    // The host outlives its dialog here, so Dialog() has to report null once the dialog is gone.
    EXPECT_EQ(host->Dialog(), nullptr);
    host->close();
    DeletePending();
}

TEST_F(DialogPreview, InformationTexts) {
    DialogHost::Preview stripped = DialogHost::Show(file_, "#101");
    ASSERT_TRUE(stripped.Host);
    EXPECT_EQ(stripped.Info, "1 control(s) have been stripped.");
    // The template has three items and the unknown last one is dropped, which leaves OK and
    // Cancel.
    EXPECT_EQ(stripped.Host->Dialog()->Controls().size(), 2u);
    stripped.Host->close();

    // The resource is stored as FIRSTUNKNOWN, so this also shows that names are found regardless
    // of case. A dialog that exists but cannot be created gives a null host and a text, not an
    // exception.
    DialogHost::Preview failed = DialogHost::Show(file_, "firstunknown");
    EXPECT_EQ(failed.Host, nullptr);
    EXPECT_EQ(failed.Info, "Unable to create this dialog, sorry.");

    std::string text = dir_.Write("notes.txt", std::string("not an executable"));
    DialogHost::Preview unloadable = DialogHost::Show(text, "#100");
    EXPECT_EQ(unloadable.Host, nullptr);
    EXPECT_EQ(unloadable.Info, "Unable to load dialog from " + text);

    EXPECT_EQ(DialogHost::StrippedText(2), "2 control(s) have been stripped.");
    // A dialog the file does not hold is an error for the browser's error box.
    EXPECT_THROW(DialogHost::Show(file_, "#999"), eExeError);
    DeletePending();
}

}  // namespace
}  // namespace trovex
