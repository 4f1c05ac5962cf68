// quorilTest: starts the application and runs the test window until it is closed.
//
// `--screenshot PATH` instead shows the window (offscreen when there is no display), fills the
// control with a few sample tags and saves a picture of the window as PNG.
#include "platform/Forms.h"
#include "platform/Messages.h"
#include "platform/QtEmbed.h"
#include "testapp/mainWin.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

using namespace quoril;

const char* ScreenshotPath(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return argv[i + 1];
    return nullptr;
}

int SaveScreenshot(const char* path) {
    Form4->ShowForm();
    // A representative picture: a few tags, and one more being typed into the inline editor.
    Form4->Quoril1->Tags()->SetDelimitedText(u"red,green,blue,\"dark blue\",orange,violet,yellow");
    Form4->Quoril1->SetFocus();
    // The first character opens the inline editor; the rest go to the editor, as typing does.
    Form4->Quoril1->Perform(WM_CHAR, u't', 0);
    for (char16_t c : std::u16string_view(u"eal")) Form4->Quoril1->InlineEditor()->Perform(WM_CHAR, c, 0);
    Application->ProcessMessages();

    const QPixmap picture = WidgetOf(Form4)->grab();
    const bool saved = picture.save(QString::fromLocal8Bit(path), "PNG");
    if (!saved) {
        std::fprintf(stderr, "quorilTest: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* screenshot = ScreenshotPath(argc, argv);
    // The Qt application lives in main, so that the windows are freed (by the platform's clean-up
    // as it goes) while Qt is still whole, not from an exit handler.
    QApplication qtApplication(argc, argv);
    Application->Initialize(argc, argv);
    Application->SetMainFormOnTaskBar(true);
    Application->CreateForm(Form4);
    if (screenshot) return SaveScreenshot(screenshot);
    return Application->Run();
}
