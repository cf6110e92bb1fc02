#include "app/modeletter.h"
#include "windows/qtmain.h"

#include <QApplication>
#include <QScopedPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Declared in reverse order of teardown: locals go last-declared first.
    QList<QSharedPointer<QtMain>> windows;

    switch (modeLetter(arguments).unicode()) {
    case 's':
        windows = QtMain::openOnScreens(QGuiApplication::screens());
        // Without a window nothing could ever end the event loop.
        if (windows.isEmpty())
            return 0;
        break;
    default:
        // Preview and settings are not there yet.
        return 0;
    }

    return app.exec();
}
