/*
 * Listens to a udev monitor and turns added devices into a callback. start builds the context, the
 * monitor and its filters, then a notifier on the monitor's descriptor; each time that fires,
 * readEvents empties the queue and reports at most once. stop takes everything down and may be
 * called at any stage, as start does itself on failure.
 */
#include "platform/deviceArrival.h"

#include <QSocketNotifier>
#include <cstring>

#include <libudev.h>

UdevDeviceArrival::UdevDeviceArrival() = default;

UdevDeviceArrival::~UdevDeviceArrival() { stop(); }

bool UdevDeviceArrival::start(std::function<void(Kind)> arrived) {
    stop();
    error.clear();
    context = udev_new();
    if (!context) {
        error = QStringLiteral("udev is not available");
        return false;
    }
    monitor = udev_monitor_new_from_netlink(context, "udev");
    // The filters are in place before receiving is enabled, so no unwanted event is queued ahead
    // of them.
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "block", "disk") < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "block", "partition") < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        error = QStringLiteral("udev device events cannot be received");
        stop();
        return false;
    }
    onArrival = std::move(arrived);
    notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { readEvents(); });
    return true;
}

void UdevDeviceArrival::stop() {
    // The notifier goes first because it watches a descriptor that belongs to the monitor.
    notifier.reset();
    if (monitor) udev_monitor_unref(monitor);
    if (context) udev_unref(context);
    monitor = nullptr;
    context = nullptr;
    onArrival = nullptr;
}

// Every queued event is taken (the socket stays readable until then); only
// devices being added count. An FTDI device is told apart, so plugging in a
// keyboard or a memory stick does not disturb the output.
void UdevDeviceArrival::readEvents() {
    bool ftdiArrived = false, otherArrived = false;
    while (monitor) {
        udev_device* device = udev_monitor_receive_device(monitor);
        if (!device) break;
        const char* action = udev_device_get_action(device);
        if (action && std::strcmp(action, "add") == 0) {
            // Disks and partitions have no idVendor of their own, so they count as other.
            const char* vendor = udev_device_get_sysattr_value(device, "idVendor");
            if (vendor && std::strcmp(vendor, "0403") == 0) ftdiArrived = true;
            else otherArrived = true;
        }
        udev_device_unref(device);
    }
    if (!onArrival) return;
    // An interface and a memory stick in one batch give a single call, with dmxInterface.
    if (ftdiArrived) onArrival(Kind::dmxInterface);
    else if (otherArrived) onArrival(Kind::other);
}
