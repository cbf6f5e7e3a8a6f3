#pragma once
// Tests that send to 127.0.0.1 need a loopback interface that carries UDP.
// Without one every wait for a datagram runs out its time (the Art-Net
// sequence test would wait 256 times, about 21 minutes); one datagram sent
// to ourselves tells at once, so such a test checks first and fails with
// that reason.

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>
#include <gtest/gtest.h>

inline ::testing::AssertionResult loopbackCarriesUdp() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return ::testing::AssertionFailure() << "no loopback interface: 127.0.0.1 cannot be bound ("
                                             << probe.errorString().toStdString() << ")";
    if (probe.writeDatagram(QByteArray("probe"), QHostAddress(QHostAddress::LocalHost), probe.localPort()) != 5 ||
        !probe.waitForReadyRead(2000))
        return ::testing::AssertionFailure()
               << "the loopback interface carries no UDP: a datagram sent to 127.0.0.1 did not come back";
    return ::testing::AssertionSuccess();
}
