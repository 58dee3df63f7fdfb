// The adapters as the library's entry lists them from a sysfs of the test's
// own: which are described as PCI Express cards, and by what name.
#include "AdapterReset.h"
#include "Gbk.h"
#include "SysfsFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <strings.h>

using trelvo::test::TempDir;

namespace {

// Lines of Debian's pci.ids (2023.04.11) for the cards below, its comments
// and a class section as it ends the list; the line of maker 15cf's card is
// made up, long enough to be cut.
const std::string kPciIds = std::string("#\n"
                                        "#\tList of PCI ID's\n"
                                        "#\n"
                                        "0018  Fn-Link Technology Limited\n"
                                        "\t6252  6252CPUB 802.11ax PCIe Wireless Network Adapter\n"
                                        "8086  Intel Corporation\n"
                                        "\t10d3  82574L Gigabit Network Connection\n"
                                        "\t\t8086 a01f  Gigabit CT Desktop Adapter\n"
                                        "\t1533  I210 Gigabit Network Connection\n"
                                        "\ta36d  Cannon Lake PCH USB 3.1 xHCI Host Controller\n"
                                        "10ec  Realtek Semiconductor Co., Ltd.\n"
                                        "\t8139  RTL-8100/8101L/8139 PCI Fast Ethernet Adapter\n"
                                        "\t8168  RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller\n"
                                        "15cf  Hilscher Gesellschaft f\xc3\xbcr Systemautomation mbH\n"
                                        "\t0001  ")
                            + std::string(196, 'x') + "\xc3\xbc" + "ber alles\n"
                            + "1af4  Red Hat, Inc.\n"
                              "\t1000  Virtio network device\n"
                              "\t1041  Virtio 1.0 network device\n"
                              "\n"
                              "# List of known device classes, subclasses and programming interfaces\n"
                              "C 02  Network controller\n"
                              "\t00  Ethernet controller\n";

} // namespace

// Builds a sysfs tree and a pci.ids file in a temporary folder, points the library's adapter
// sources at them, then lists through MacInit, MacGetCount and MacGetInfo and compares each record
// with its row by adapter name. The rows and the sys.adapter calls below go together: an adapter
// added to one and not the other fails the size check before any description is compared.
TEST(AdapterList, OnlyAdaptersOnAPciExpressLinkAreDescribedAsPcieCardsNamedAsTheListNamesThem)
{
    TempDir dir("sysfs");
    SysfsFolder sys(dir.file("sys"));
    trelvo::test::writeFile(dir.file("pci.ids"), kPciIds);
    const struct
    {
        const char *what, *name;
        const char *description; // UTF-8
        // Whether the description contains "pcie" in upper or lower case. The adapter's own name
        // must not bring it in, so the rows for pcie0 and PCIe-usb expect the name written
        // "pci-e0" and "PCI-e-usb".
        bool pcie;
    } rows[] = {
        {"a PCI Express card", "enp3s0", "Intel Corporation 82574L Gigabit Network Connection (PCIe) enp3s0", true},
        {"a PCI Express card of the same model", "enp4s0",
         "Intel Corporation 82574L Gigabit Network Connection (PCIe) enp4s0", true},
        {"a PCI Express card of a known maker, its model not listed", "enp5s0", "igb (PCIe) enp5s0", true},
        {"a PCI Express card of a maker not listed", "enp6s0", "atlantic (PCIe) enp6s0", true},
        {"a card whose name is cut to keep the bus and the adapter's name", "enp7s0",
         "Hilscher Gesellschaft f\xc3\xbcr Systemautomation mbH "
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx (PCIe) enp7s0",
         true},
        {"a virtio adapter on a PCI Express link", "eth0", "Red Hat, Inc. Virtio 1.0 network device (PCIe) eth0",
         true},
        {"a virtio adapter on conventional PCI", "ens3", "virtio_net ens3", false},
        {"a conventional PCI card", "eth1", "8139too eth1", false},
        {"a conventional PCI card the list names a PCIe one", "wlp1s0", "rtw89_8852be wlp1s0", false},
        {"a USB adapter behind a PCI Express USB controller", "enx00e04c680001", "r8152 enx00e04c680001", false},
        {"a bridge", "br0", "Virtual adapter br0", false},
        {"a virtual adapter named like a card", "pcie0", "Virtual adapter pci-e0", false},
        {"a USB adapter named like a card", "PCIe-usb", "cdc_ether PCI-e-usb", false},
        {"the loopback", "lo", "Loopback lo", false},
    };

    const std::string root = "pci0000:00/0000:00:1c.0/";
    sys.pciFunction(root + "0000:03:00.0", "0x8086", "0x10d3", true, "e1000e");
    sys.adapter("enp3s0", root + "0000:03:00.0", 2, "00:1b:21:00:00:03");
    // The device id is in capitals here and in small letters in the list (10d3), so the row holds
    // only if ids are matched without regard to case.
    sys.pciFunction(root + "0000:04:00.0", "0x8086", "0x10D3", true, "e1000e");
    sys.adapter("enp4s0", root + "0000:04:00.0", 3, "00:1b:21:00:00:04");
    // The list has maker 8086 but no model 1539. The row expects the driver's name, "igb", and not
    // the maker's name alone.
    sys.pciFunction(root + "0000:05:00.0", "0x8086", "0x1539", true, "igb");
    sys.adapter("enp5s0", root + "0000:05:00.0", 4, "00:1b:21:00:00:05");
    sys.pciFunction(root + "0000:06:00.0", "0x1d6a", "0x07b1", true, "atlantic");
    sys.adapter("enp6s0", root + "0000:06:00.0", 5, "00:17:b6:00:00:06");
    // The expected description is 258 bytes in GBK: 48 for the maker and the blank after it (the u
    // with two dots takes two), 196 for the x's and 14 for " (PCIe) enp7s0". The model's remaining
    // "über alles" has no room; the bus and the adapter's name at the end must survive the cut.
    sys.pciFunction(root + "0000:07:00.0", "0x15cf", "0x0001", true, "hilscher");
    sys.adapter("enp7s0", root + "0000:07:00.0", 6, "00:02:a2:00:00:07");
    // virtio: the adapter's device is the virtio device, a child of the PCI function.
    sys.pciFunction("pci0000:00/0000:00:02.0/0000:01:00.0", "0x1af4", "0x1041", true, "virtio-pci");
    // The virtio device is given no PCI ids, so the name the row expects can only come from the
    // function above it, 1af4:1041.
    sys.device("pci0000:00/0000:00:02.0/0000:01:00.0/virtio0", "virtio", "virtio_net");
    sys.adapter("eth0", "pci0000:00/0000:00:02.0/0000:01:00.0/virtio0", 7, "52:54:00:12:34:56");
    // Model 1000 is in the list too, but this function is not on a PCI Express link, so the row
    // expects the driver of the virtio device, "virtio_net", not the listed name or "virtio-pci".
    sys.pciFunction("pci0000:00/0000:00:03.0", "0x1af4", "0x1000", false, "virtio-pci");
    sys.device("pci0000:00/0000:00:03.0/virtio1", "virtio", "virtio_net");
    sys.adapter("ens3", "pci0000:00/0000:00:03.0/virtio1", 8, "52:54:00:12:34:57");
    sys.pciFunction("pci0000:00/0000:00:05.0", "0x10ec", "0x8139", false, "8139too");
    sys.adapter("eth1", "pci0000:00/0000:00:05.0", 9, "00:e0:4c:00:00:09");
    // The listed name of 0018:6252 itself contains "PCIe". Using it for this conventional card
    // would make the description claim a bus the card is not on, so the driver's name is expected.
    sys.pciFunction("pci0000:00/0000:00:06.0", "0x0018", "0x6252", false, "rtw89_8852be");
    sys.adapter("wlp1s0", "pci0000:00/0000:00:06.0", 10, "00:e0:4c:00:00:0a");
    // USB: the adapter's device is a USB interface; the controller is a PCI Express function.
    const std::string usb = "pci0000:00/0000:00:14.0";
    // The controller is both on a PCI Express link and in the list. A search that climbed from the
    // USB interface to the nearest PCI function would wrongly describe the USB adapters as this
    // controller.
    sys.pciFunction(usb, "0x8086", "0xa36d", true, "xhci_hcd");
    sys.device(usb + "/usb1", "usb", "usb");
    sys.device(usb + "/usb1/1-1", "usb", "usb");
    sys.device(usb + "/usb1/1-1/1-1:1.0", "usb", "r8152");
    sys.adapter("enx00e04c680001", usb + "/usb1/1-1/1-1:1.0", 11, "00:e0:4c:68:00:01");
    sys.device(usb + "/usb1/1-2/1-2:1.0", "usb", "cdc_ether");
    sys.adapter("PCIe-usb", usb + "/usb1/1-2/1-2:1.0", 12, "00:e0:4c:68:00:02");
    // The empty path gives the adapter no device; the rows expect such adapters as "Virtual
    // adapter" or, for lo, "Loopback".
    sys.adapter("br0", "", 13, "02:42:00:00:00:0d");
    sys.adapter("pcie0", "", 14, "02:42:00:00:00:0e");
    sys.adapter("lo", "", 1, "00:00:00:00:00:00", 772);

    AdapterList::Sources sources;
    sources.sysNet = sys.sysNet();
    sources.routes = dir.file("route");
    sources.pciIds = dir.file("pci.ids");
    // No addresses are supplied, so the result does not depend on those of the machine running the
    // test.
    sources.addresses = [] { return AdapterList::Addresses{}; };
    // Must come before MacInit, so that the listing is made from the test's folder.
    adapterreset::setAdapterSources(sources);
    // The sources outlive the test, so they are reset even when an ASSERT returns early. Declared
    // after dir, this object is destroyed first, and the sources stop naming the folder before the
    // folder object goes.
    struct RestoreSources
    {
        ~RestoreSources() { adapterreset::setAdapterSources({}); }
    } restore;
    ASSERT_TRUE(MacInit());
    // Keyed by name, so the test does not depend on the order in which the library lists adapters.
    std::map<std::string, MacAdapterInfo> listed;
    for (int64_t i = 0; i < MacGetCount(); ++i) {
        MacAdapterInfo info{};
        ASSERT_TRUE(MacGetInfo(uint32_t(i), &info));
        listed[info.szAdapterName] = info;
    }
    ASSERT_EQ(listed.size(), std::size(rows));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Checked before the lookup below, since operator[] would insert an empty record for a
        // missing name and hide the real failure.
        ASSERT_EQ(listed.count(r.name), 1u) << r.name;
        const MacAdapterInfo &info = listed[r.name];
        const std::string description = trelvo::text::fromField(info.szDescription, sizeof info.szDescription);
        // The field holds GBK and the rows are UTF-8, so the text is converted before comparing;
        // the length check that follows counts the GBK bytes.
        EXPECT_EQ(trelvo::text::gbkToUtf8(description), r.description);
        EXPECT_LT(description.size(), sizeof info.szDescription);
        bool pcie = false;
        // Adding 4 to i, rather than subtracting it from the size, keeps the unsigned arithmetic
        // from wrapping on a description shorter than four bytes. For "Loopback lo", 11 bytes, i
        // runs from 0 to 7.
        for (std::size_t i = 0; i + 4 <= description.size(); ++i)
            pcie = pcie || strncasecmp(description.c_str() + i, "pcie", 4) == 0;
        EXPECT_EQ(pcie, r.pcie);
    }
    // The cut card's description fills the field but for its zero.
    EXPECT_EQ(std::strlen(listed["enp7s0"].szDescription), 258u);
}
