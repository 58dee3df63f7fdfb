// The 32-bit build of PassBlendEx makes the same templates as the 64-bit one.
#include "ChildProcess.h"
#include "PassBlendEx.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the 32-bit dump program as a child for each case and compares its standard output, byte for
// byte, with a template made in this process from the same size and seed.
TEST(PassBlendEx32, TemplatesMatchTheHostBuild)
{
    const std::string head = trelvo::test::readFile(PASSBLENDEX32_LIBRARY).substr(0, 5);
    // The literal is in two pieces because E is a hex digit and would be taken into the escape
    // \x7f. The fifth byte, 1, marks the 32-bit class of ELF files.
    EXPECT_EQ(head, std::string("\x7f" "ELF\x01", 5)) << "the library is 32-bit code";
    const struct
    {
        int width, height;
        unsigned seed;
    } cases[] = {{1, 2, 7}, {37, 19, 1}, {256, 64, 20240601}, {1001, 33, 4294967295u}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " seed " + std::to_string(c.seed));
        EPEX_SetRandomSeed(1, c.seed);
        // This buffer starts as 0x77 and the child's as zeros, so a byte left unwritten by the
        // library shows as a difference.
        std::string host(std::size_t((c.width * 8 + 31) / 32 * 4) * std::size_t(c.height), '\x77');
        ASSERT_TRUE(EPEX_CreateTemplate(reinterpret_cast<unsigned char *>(host.data()), c.width, c.height, 0, 0, 0, 0));

        trelvo::test::ChildProcess child(trelvo::test::ChildProcess::as32Bit(
            {PASSBLENDEX32_PROGRAM, std::to_string(c.width), std::to_string(c.height), std::to_string(c.seed)}));
        ASSERT_TRUE(child.started()) << "32-bit programs need a kernel that runs them, or qemu-i386 (qemu-user)";
        child.closeInput();
        std::string made;
        ASSERT_EQ(child.finish(&made), 0);
        EXPECT_TRUE(made == host) << "the 32-bit template differs from the host's";
    }
}

} // namespace
