#include "app/modeletter.h"
#include "windows/qtmain.h"
#include "windows/qtpreview.h"

#include <QApplication>
#include <QScopedPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Declared in reverse order of teardown: locals go last-declared first.
    QList<QSharedPointer<QtMain>> windows;
    QScopedPointer<QtPreview> preview;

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
        // Settings are not there yet.
        return 0;
    }

    return app.exec();
}
