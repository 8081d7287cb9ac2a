// The updater's dialog in this process on the test display, against a real HTTP server on 127.0.0.1:
// the check, the release shown with its notes, the download with its texts, the outcome states and
// the installation. Screenshots of each state go to test-artifacts/updater/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "DisplayEnvironment.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/LocalHttpServer.h"
#include "tests/updater/support/TestSigningKey.h"
#include "updater/dialog/CPenwick_UpdateDlg.h"

#ifndef UPDRIFT_RES_DIR
#error "UPDRIFT_RES_DIR must name the folder of the updater's pictures"
#endif
#ifndef UPDRIFT_ARTIFACT_DIR
#error "UPDRIFT_ARTIFACT_DIR must name the folder for screenshots"
#endif

namespace tessaly::updater {
namespace {

using testing::HttpResponse;
using testing::LocalHttpServer;
using testing::pumpUntil;
using testing::TestSigningKey;
using State = CPenwick_UpdateDlg::State;

// Generous for a loaded machine; every wait ends as soon as its condition holds.
constexpr int kStateTimeoutMilliseconds = 30000;
// 5,242,880 bytes. The dialog is expected to show this as 5.00MB, so its megabyte is 1024 * 1024
// bytes; with a million bytes it would read 5.24.
constexpr std::size_t kFiveMegabytes = 5 * 1024 * 1024;

// The arguments go into the XML unescaped, so they must not contain markup characters such as & or
// <. The notes carry an escaped > on purpose: the first test checks how the dialog decodes it and
// breaks the line there.
std::string manifest(const std::string& version, const std::string& installer, const std::string& executable) {
    return "<update><release><version>" + version + "</version><installer>" + installer + "</installer><executable>" +
           executable + "</executable><notes>fixed a&gt;improved b</notes></release></update>";
}

// Each test gets its own folder, server, key and engine. A test keeps its dialog in a local
// variable, so the dialog is destroyed before TearDown runs and before the engine and the server
// it was talking to go away.
class UpdateDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::initialiseGtkOnce()) << "GTK cannot open the test display";
        ASSERT_TRUE(server_.listening());
        // The trailing slash matters: a test appends a bare file name to this string to look for a
        // leftover installer.
        privateFolder_ = folder_.file("private/");
        ASSERT_EQ(::mkdir(privateFolder_.c_str(), 0700), 0);
        installed_ = folder_.file("tessaly");
        ASSERT_TRUE(platform::writeFile(installed_, "the installed program"));
        ASSERT_EQ(::chmod(installed_.c_str(), 0755), 0);
    }

    // Destroyed windows must leave the display now: the test process does not run its main loop later,
    // and a stale window of the same title would confuse the display tests that follow.
    void TearDown() override {
        // FALSE makes each iteration return at once when nothing is ready, so the loop drains the
        // pending events and then ends instead of blocking.
        while (g_main_context_iteration(nullptr, FALSE)) {}
        // Waits until the X server has handled the requests sent so far, including those that
        // destroy the windows.
        if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
    }

    // Serves a file with its signature.
    std::string serve(const std::string& path, const std::string& contents) {
        server_.set(path, {200, contents});
        server_.set(path + ".sig", {200, key_.sign(contents)});
        return server_.address(path);
    }

    // Serves the manifest with its signature (base64).
    void serveManifest(const std::string& version, const std::string& installer, const std::string& executable) {
        // Built once, so that the bytes served and the bytes signed are the same; a signature over
        // a different text would make the check fail.
        const std::string contents = manifest(version, installer, executable);
        server_.set("/App_Update.xml", {200, contents});
        server_.set("/App_Update.xml.sig", {200, key_.signBase64(contents)});
    }

    // A manual check of the manifest at `address` (the test server's by default).
    std::unique_ptr<CPenwick_UpdateDlg> openDialog(std::optional<std::string> address = std::nullopt,
                                                   bool packageManaged = false) {
        UpdriftArguments arguments{"1.0.0.1",        installed_, address.value_or(server_.address("/App_Update.xml")),
                                   "App_Update.xml", "Tessaly",  true};
        auto dialog = std::make_unique<CPenwick_UpdateDlg>(
            CPenwick_UpdateDlg::Setup{arguments, UPDRIFT_RES_DIR, "", privateFolder_, packageManaged}, engine_);
        // The check has not finished when this returns: the first test still finds the state
        // Checking and has to pump the main loop to get the result.
        dialog->initialize(UpdateCheckResult::NotNewer);
        gtk_widget_show(GTK_WIDGET(dialog->gtk()));
        return dialog;
    }

    bool waitFor(CPenwick_UpdateDlg& dialog, State state) {
        // Pumps instead of sleeping, because the dialog lives on this thread and its events are
        // dispatched only while the main loop runs. The state is compared for equality, so wait
        // for states in which the dialog comes to rest; one that it merely passes through could go
        // unseen. False means the time ran out.
        return pumpUntil([&] { return dialog.state() == state; }, kStateTimeoutMilliseconds);
    }

    // Draws the dialog's client area into a PNG file under the artefact folder.
    void screenshot(CPenwick_UpdateDlg& dialog, const std::string& name) {
        // The condition never holds, so this pumps for the full 100 ms.
        pumpUntil([] { return false; }, 100);  // let pending redraws happen
        // A failing ASSERT in this helper leaves only the helper; the calling test carries on with
        // its next line.
        ASSERT_TRUE(platform::makeDirectories(UPDRIFT_ARTIFACT_DIR));
        GtkWidget* client = dialog.client().gtk();
        const int width = gtk_widget_get_allocated_width(client), height = gtk_widget_get_allocated_height(client);
        ASSERT_GT(width, 0);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        // Renders the widget straight into the image rather than copying the screen, so another
        // window on top of the dialog cannot spoil the picture.
        gtk_widget_draw(client, cr);
        // The context holds a reference to the surface. It is released here, while the surface
        // itself has to live until the PNG is written.
        cairo_destroy(cr);
        EXPECT_EQ(cairo_surface_write_to_png(surface, (std::string(UPDRIFT_ARTIFACT_DIR) + "/" + name).c_str()),
                  CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }

    // The order of these members counts: publisher_ and engine_ are built from key_ and folder_,
    // so they must be declared after them, and they are destroyed before them.
    tessaly::testing::TempFolder folder_;
    LocalHttpServer server_;
    TestSigningKey key_;
    testing::PublisherKeyOverride publisher_{key_};
    CUpdrifter engine_{folder_.path(), key_.publicKey()};
    std::string privateFolder_, installed_;
};

// Follows one build update through all its stages. Only the last part of the version differs from
// the installed one, so the dialog has to fetch the executable and replace the installed program
// instead of running an installer.
TEST_F(UpdateDialog, BuildUpdateFromCheckThroughDownloadToTheSwap) {
    const std::string newProgram = testing::patternBytes(kFiveMegabytes, 11);
    // Nothing is set for /setup.run, so a dialog that chose the installer by mistake would get a
    // 404 and never reach Downloaded.
    serveManifest("1.0.0.2", server_.address("/setup.run"), serve("/release/tessaly", newProgram));
    auto dialog = openDialog();
    // These checks must come before the first wait: no main loop has run since the dialog opened,
    // so the check's result cannot have been shown yet.
    EXPECT_EQ(dialog->state(), State::Checking);
    EXPECT_TRUE(dialog->checkingLabel().isVisible());
    EXPECT_FALSE(dialog->updateButton().isVisible());
    EXPECT_TRUE(dialog->loadingAnimation().loaded());

    ASSERT_TRUE(waitFor(*dialog, State::UpdateAvailable));
    EXPECT_EQ(dialog->checkResult(), UpdateCheckResult::BuildUpdate);
    EXPECT_EQ(gtk_window_get_title(dialog->gtk()), std::string("Tessaly - Updrift"));
    EXPECT_FALSE(dialog->checkingLabel().isVisible());
    EXPECT_TRUE(dialog->updateButton().isVisible());
    EXPECT_TRUE(dialog->cancelButton().isVisible());
    EXPECT_EQ(dialog->newReleaseLabel().text(), "New Release Of Tessaly:");
    EXPECT_EQ(dialog->versionLabel().text(), "1.0.0.2");
    // The manifest's &gt; is decoded to >, and the box starts a new line, with CR and LF, in front
    // of it.
    EXPECT_EQ(dialog->notesBox().text(), "fixed a\r\n>improved b");
    screenshot(*dialog, "update-available.png");

    dialog->updateButton().click();
    // Checked without pumping, so the click itself must swap the controls before it returns.
    EXPECT_FALSE(dialog->updateButton().isVisible());
    EXPECT_TRUE(dialog->downloadStatusLabel().isVisible());
    ASSERT_TRUE(waitFor(*dialog, State::Downloaded));
    EXPECT_EQ(dialog->downloadStatusLabel().text(), "Download Successful!");
    EXPECT_TRUE(dialog->installButton().isVisible());
    EXPECT_FALSE(dialog->speedLabel().isVisible());
    // The bracket pair is split over two texts: downloaded followed by total reads
    // (5.00MB/5.00MB).
    EXPECT_EQ(dialog->progressTexts().total, "/5.00MB)");
    EXPECT_EQ(dialog->progressTexts().downloaded, "(5.00MB");
    EXPECT_EQ(dialog->progressTexts().percent, "100%");
    EXPECT_EQ(dialog->progressTexts().speed, "");
    EXPECT_DOUBLE_EQ(dialog->progressBar().fraction(), 1.0);
    // The download waits beside the installed program under its own name, and the program stays
    // untouched until the install button is clicked.
    EXPECT_EQ(dialog->downloadTarget(), installed_ + ".new");
    screenshot(*dialog, "download-successful.png");

    std::vector<std::string> started;
    dialog->installer().setExecutableStarter([&](const std::string& path) {
        started.push_back(path);
        return true;
    });
    // The swap is expected to be complete when click returns, as the files are read right after it
    // without a wait: the new bytes under the installed name, the former program under .old.
    dialog->installButton().click();
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(dialog->gtk()))) << "the dialog stays open after installing";
    std::string installedNow, old;
    ASSERT_TRUE(platform::readFile(installed_, installedNow));
    ASSERT_TRUE(platform::readFile(installed_ + ".old", old));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of five megabytes.
    EXPECT_TRUE(installedNow == newProgram);
    EXPECT_EQ(old, "the installed program");
    // One start only, and of the final path rather than the .new file.
    EXPECT_EQ(started, std::vector<std::string>{installed_});
}

// Version 1.1 makes this a release update, so here the installer is what gets downloaded. Each
// case breaks that download in another way, and all must end in the same picture.
TEST_F(UpdateDialog, AFailedDownloadShowsTheErrorPictureWithoutDownloadControls) {
    const std::string installer = testing::patternBytes(100 * 1024, 12);
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // returns the installer address
    };
    // The first case works because no response is set for its path. In the last, %2e%2e is the
    // percent-encoded form of two dots, so the address ends in something that cannot serve as a
    // file name.
    const Case cases[] = {
        {"404", [&] { return server_.address("/gone/setup.run"); }},
        {"wrong-signature",
         [&] {
             server_.set("/bad/setup.run", {200, installer});
             // A genuine signature by the right key, but of other bytes: the download itself
             // completes and the signature check has to refuse it.
             server_.set("/bad/setup.run.sig", {200, key_.sign("something else")});
             return server_.address("/bad/setup.run");
         }},
        {"unusable-name", [&] { return server_.address("/a/%2e%2e"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveManifest("1.1", c.prepare(), server_.address("/tessaly"));
        // Declared inside the loop, so each case starts with a new dialog and the previous one is
        // gone by then.
        auto dialog = openDialog();
        ASSERT_TRUE(waitFor(*dialog, State::UpdateAvailable));
        EXPECT_EQ(dialog->checkResult(), UpdateCheckResult::ReleaseUpdate);
        dialog->updateButton().click();
        ASSERT_TRUE(waitFor(*dialog, State::DownloadFailed));
        // The text is set although its label is hidden, as the list below checks.
        EXPECT_EQ(dialog->downloadStatusLabel().text(), "Download Error!");
        // The list type is spelled out because the controls have different classes, from which a
        // common pointer type would not be deduced.
        for (ui::Widget* control : std::initializer_list<ui::Widget*>{
                 &dialog->downloadStatusLabel(), &dialog->speedLabel(), &dialog->progressBar(),
                 &dialog->installButton(), &dialog->updateButton()})
            EXPECT_FALSE(control->isVisible());
        EXPECT_TRUE(dialog->cancelButton().isVisible());
        EXPECT_EQ(dialog->progressTexts().total, "");
        EXPECT_FALSE(platform::fileExists(privateFolder_ + "setup.run")) << "an unverified installer stayed on disk";
        screenshot(*dialog, std::string("download-error-") + c.name + ".png");
    }
}

// The offered version equals the installed one, the boundary case: equal must not count as newer.
TEST_F(UpdateDialog, NoNewerReleaseShowsTheNoReleasePicture) {
    serveManifest("1.0.0.1", server_.address("/setup.run"), server_.address("/tessaly"));
    auto dialog = openDialog();
    ASSERT_TRUE(waitFor(*dialog, State::NoRelease));
    EXPECT_EQ(dialog->checkResult(), UpdateCheckResult::NotNewer);
    EXPECT_FALSE(dialog->checkingLabel().isVisible());
    EXPECT_FALSE(dialog->updateButton().isVisible());
    EXPECT_FALSE(dialog->versionLabel().isVisible());
    EXPECT_TRUE(dialog->cancelButton().isVisible());
    screenshot(*dialog, "no-release.png");

    dialog->cancelButton().click();
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(dialog->gtk())));
}

TEST_F(UpdateDialog, AnInstallationWithoutAnUpdateAddressSaysSoInsteadOfFailing) {
    // The address is not empty, yet it has to be treated as if none were configured. The result
    // must therefore come from the address alone, without a request to the test server.
    auto dialog = openDialog("https://update.kestrane.example/release/tessaly-windows/App_Update.xml");
    ASSERT_TRUE(waitFor(*dialog, State::NotConfigured));
    EXPECT_EQ(dialog->checkResult(), UpdateCheckResult::NotConfigured);
    EXPECT_TRUE(dialog->noticeLabel().isVisible());
    EXPECT_EQ(dialog->noticeLabel().text(), "Updates are not configured for this installation.");
    EXPECT_TRUE(dialog->noticeDetailLabel().isVisible());
    // Only the name of the configuration file is required, so the rest of the sentence can be
    // reworded freely.
    EXPECT_NE(dialog->noticeDetailLabel().text().find("tessaly.conf"), std::string::npos);
    EXPECT_FALSE(dialog->checkingLabel().isVisible());
    EXPECT_FALSE(dialog->updateButton().isVisible());
    EXPECT_TRUE(server_.requests().empty());
    screenshot(*dialog, "not-configured.png");
}

TEST_F(UpdateDialog, AProgramOfThePackageManagerIsOnlyToldAboutTheRelease) {
    // The new program is served with a valid signature, so a download could succeed; the
    // package-managed flag is the only thing that holds it back.
    serveManifest("1.0.0.2", server_.address("/setup.run"), serve("/release/tessaly", "the new program"));
    auto dialog = openDialog(std::nullopt, true);
    ASSERT_TRUE(waitFor(*dialog, State::UpdateAvailable));
    EXPECT_EQ(dialog->versionLabel().text(), "1.0.0.2");
    EXPECT_TRUE(dialog->notesBox().isVisible());
    EXPECT_FALSE(dialog->updateButton().isVisible());
    EXPECT_TRUE(dialog->packageManagerLabel().isVisible());
    EXPECT_NE(dialog->packageManagerLabel().text().find("package manager"), std::string::npos);
    screenshot(*dialog, "package-manager.png");

    dialog->updateButton().click();  // even a stray click downloads nothing
    EXPECT_EQ(dialog->state(), State::UpdateAvailable);
    EXPECT_EQ(server_.requests().size(), 2u);  // the manifest and its signature only
}

TEST_F(UpdateDialog, CancelDuringTheDownloadEndsItPromptly) {
    // No signature is set for the program, since the download is meant to be cancelled before one
    // is needed.
    server_.set("/release/tessaly", {200, testing::patternBytes(kFiveMegabytes, 13)});
    serveManifest("1.0.0.2", server_.address("/setup.run"), server_.address("/release/tessaly"));
    auto dialog = openDialog();
    ASSERT_TRUE(waitFor(*dialog, State::UpdateAvailable));
    dialog->updateButton().click();
    // Follows the first click without pumping in between, to catch the download while five
    // megabytes are still under way.
    dialog->cancelButton().click();
    // The clock starts after the click, so the five seconds cover just the destructor with its
    // join.
    const auto before = std::chrono::steady_clock::now();
    dialog.reset();  // joins the download thread
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

}  // namespace
}  // namespace tessaly::updater
