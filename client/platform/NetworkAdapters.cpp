/*
 * Walks Qt's network interfaces and turns each valid one except loopback into a record of text,
 * address bytes and type number. Three helpers fill one field each; a hardware address that cannot
 * be parsed leaves its field empty but keeps the adapter in the list.
 */
#include "platform/NetworkAdapters.h"

#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

int typeNumber(QNetworkInterface::InterfaceType type)
{
    switch (type) {
    case QNetworkInterface::Ethernet:
        return iftype::Ethernet;
    case QNetworkInterface::Wifi:
        return iftype::Wireless;
    case QNetworkInterface::Loopback:
        return iftype::Loopback;
    case QNetworkInterface::Virtual:
        return iftype::Virtual;
    case QNetworkInterface::Ppp:
        return iftype::Ppp;
    case QNetworkInterface::Slip:
        return iftype::Slip;
    case QNetworkInterface::Fddi:
        return iftype::Fddi;
    case QNetworkInterface::Ieee1394:
        return iftype::Ieee1394;
    case QNetworkInterface::Ieee80216:
        return iftype::Ieee80216;
    // Types without a case of their own, unknown ones included, become Other.
    default:
        return iftype::Other;
    }
}

// The name and, when it says more, the human-readable name. VirtualBox names its host-only
// adapters "vboxnet<n>" here; they are described as it describes them elsewhere.
std::string describe(const QNetworkInterface& nic)
{
    QString text = nic.humanReadableName();
    // An adapter whose two names are equal is named once; otherwise "eth1" and "Office" give "eth1
    // Office".
    if (nic.name() != text)
        text = nic.name() + QLatin1Char(' ') + text;
    if (nic.name().startsWith(QLatin1String("vboxnet")))
        text += QLatin1String(" (VirtualBox Host-Only Ethernet Adapter)");
    return text.toStdString();
}

// Parses the hexadecimal parts between colons: "00:1A:2B" gives the bytes 0, 26, 43. One bad part,
// such as "1FF" or "XY", discards the whole address rather than leaving a shortened one; empty
// text gives no bytes.
std::vector<uint8_t> addressBytes(const QString& text)
{
    std::vector<uint8_t> bytes;
    for (const QString& part : text.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || value > 0xFF)
            return {};
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

} // namespace

std::optional<std::vector<AdapterRecord>> listAdapters()
{
    std::vector<AdapterRecord> list;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!nic.isValid() || nic.type() == QNetworkInterface::Loopback)
            continue;
        list.push_back({describe(nic), addressBytes(nic.hardwareAddress()), typeNumber(nic.type())});
    }
    return list;
}

} // namespace platform
