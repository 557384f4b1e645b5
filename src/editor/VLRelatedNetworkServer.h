#pragma once

#include <QList>
#include <QString>

// One dictionary site of the memory query panel: the name its combo box shows and the address
// its view loads.
class VLRelatedNetworkServer
{
public:
    VLRelatedNetworkServer() = default;
    VLRelatedNetworkServer(const QString &name, const QString &website) : m_name(name), m_website(website) {}

    QString name() const { return m_name; }
    QString website() const { return m_website; }

    // The six sites in the combo box's order. Each address is the configured one when it is
    // https (or http on a loopback address), else the built-in default.
    static QList<VLRelatedNetworkServer> createRelatedNetworkServerList();

private:
    QString m_name;
    QString m_website;
};
