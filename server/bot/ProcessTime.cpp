#include "bot/ProcessTime.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace bot {

double cpuSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which may hold blanks and ends with ')': utime is the
    // 14th field of the line and stime the 15th.
    const QList<QByteArray> parts = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (parts.size() < 13)
        return 0;
    return (parts[11].toDouble() + parts[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace bot
