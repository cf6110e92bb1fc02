#include "app/modeletter.h"
#include "dialogs/qtsettings.h"
#include "windows/qtmain.h"
#include "windows/qtpreview.h"

#include <QApplication>
#include <QScopedPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Declared in reverse order of teardown, since locals go last-declared first:
    // the settings dialog (which saves the colour), the preview, the full-screen
    // windows, then the arguments and the application, all after the loop has ended.
    QList<QSharedPointer<QtMain>> windows;
    QScopedPointer<QtPreview> preview;
    QScopedPointer<QtSettings> settings;

    switch (modeLetter(arguments).unicode()) {
    case 's':
        windows = QtMain::openOnScreens(QGuiApplication::screens());
        // Without a window nothing could ever end the event loop.
        if (windows.isEmpty())
            return 0;
        break;
    case 'p':
        // "/p" alone reads an empty handle text: no host, so the first tick ends the run.
        preview.reset(new QtPreview(arguments.value(2)));
        preview->show();
        break;
    default:
        settings.reset(new QtSettings);
        settings->show();
        break;
    }

    return app.exec();
}
