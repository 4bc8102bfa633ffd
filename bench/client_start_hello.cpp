// The reference of bench_client_start: the smallest Qt Widgets program with a window, built
// with the same compiler, flags and Qt as the client.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello, world"));
    label.show();
    return QApplication::exec();
}
