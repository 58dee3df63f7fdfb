#pragma once
// A sysfs of a test's own, laid out as the kernel lays it out: each device a
// folder below devices/ with its subsystem link into bus/, an adapter in the
// net/ folder of its device (a virtual one below devices/virtual/net/) with
// its device link, and class/net/ linking to every adapter. Every link is
// relative, as sysfs's own are, so nothing leads out of the folder.
#include "TestSupport.h"

#include <filesystem>
#include <string>

class SysfsFolder
{
public:
    explicit SysfsFolder(const std::string &root) : m_root(root) {}

    std::string sysNet() const { return m_root + "/class/net"; }

    // A PCI function ("pci0000:00/0000:00:1c.0/0000:03:00.0") with its ids as
    // the kernel shows them ("0x8086"); a PCI Express one shows its link's
    // speed, a conventional one has no such file.
    void pciFunction(const std::string &path, const char *vendor, const char *device, bool express,
                     const std::string &driver)
    {
        this->device(path, "pci", driver);
        write("devices/" + path + "/vendor", std::string(vendor) + "\n");
        write("devices/" + path + "/device", std::string(device) + "\n");
        write("devices/" + path + "/class", "0x020000\n");
        if (express)
            write("devices/" + path + "/current_link_speed", "2.5 GT/s PCIe\n");
    }
    // A device on a bus ("virtio", "usb", "pci") with the driver its uevent names.
    void device(const std::string &path, const std::string &bus, const std::string &driver)
    {
        std::filesystem::create_directories(m_root + "/bus/" + bus);
        write("devices/" + path + "/uevent", driver.empty() ? std::string() : "DRIVER=" + driver + "\n");
        link("devices/" + path + "/subsystem", "bus/" + bus);
    }
    // An adapter on the device at devicePath; empty: a virtual one (type 772:
    // the loopback).
    void adapter(const std::string &name, const std::string &devicePath, int index, const char *mac,
                 int type = 1)
    {
        const std::string folder =
            "devices/" + (devicePath.empty() ? std::string("virtual") : devicePath) + "/net/" + name;
        write(folder + "/ifindex", std::to_string(index) + "\n");
        write(folder + "/address", std::string(mac) + "\n");
        write(folder + "/type", std::to_string(type) + "\n");
        if (!devicePath.empty())
            link(folder + "/device", "devices/" + devicePath);
        std::filesystem::create_directories(sysNet());
        link("class/net/" + name, folder);
    }
    // The adapter taken away, as the kernel takes away an adapter unplugged:
    // its folder and its link. adapter() registers it again.
    void remove(const std::string &name)
    {
        const std::filesystem::path link = sysNet() + "/" + name;
        std::filesystem::remove_all(std::filesystem::canonical(link));
        std::filesystem::remove(link);
    }

private:
    void write(const std::string &relative, const std::string &text) const
    {
        trelvo::test::writeFile(m_root + "/" + relative, text);
    }
    // relative -> target, both below the root, as a link relative to the
    // link's own folder.
    void link(const std::string &relative, const std::string &target) const
    {
        const std::filesystem::path at(relative);
        std::filesystem::create_directory_symlink(std::filesystem::path(target).lexically_relative(at.parent_path()),
                                                  m_root + "/" + relative);
    }

    std::string m_root;
};
