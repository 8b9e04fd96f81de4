// The yardstick of the start-up benchmark: a bare Qt program that shows an empty main window
// and ends as soon as it is shown, as Tarvello does with "--exit-when-shown".

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return application.exec();
}
