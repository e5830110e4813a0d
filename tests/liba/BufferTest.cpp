/*
 * Checks that copies of liba::Buffer share one block until one of them is written, and that the
 * count of owners survives assignment and threads. Sharing is seen by comparing addresses.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "liba/Buffer.h"

namespace {

std::string text(const liba::Buffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

TEST(Buffer, CopiesShareUntilOneIsWritten) {
    liba::Buffer original(4, "abcd");
    liba::Buffer copy = original;
    // The address is taken through a const reference, because the writable data() would give the
    // copy its own block.
    const liba::Buffer& view = copy;
    EXPECT_EQ(view.data(), static_cast<const liba::Buffer&>(original).data());

    copy.data()[0] = 'X';
    EXPECT_EQ(text(original), "abcd");
    EXPECT_EQ(text(copy), "Xbcd");
}

TEST(Buffer, SoleOwnerWritesInPlace) {
    liba::Buffer buffer(3, "xyz");
    const unsigned char* before = static_cast<const liba::Buffer&>(buffer).data();
    EXPECT_EQ(buffer.data(), before);
    EXPECT_EQ(buffer.size(), 3u);
}

TEST(Buffer, AssignmentReleasesTheOldBlock) {
    liba::Buffer a(2, "aa");
    liba::Buffer b(2, "bb");
    a = b;
    // Assigning to itself must not free the block it goes on using.
    a = a;
    EXPECT_EQ(text(a), "bb");
    a.data()[1] = 'c';
    EXPECT_EQ(text(b), "bb");
    EXPECT_EQ(text(a), "bc");
}

TEST(Buffer, CopiesMadeAndDroppedOnManyThreadsKeepTheCount) {
    liba::Buffer buffer(1, "q");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&buffer] {
            // Each round takes and drops one reference; a lost update would leave the wrong count.
            for (int i = 0; i < 10000; ++i) liba::Buffer copy = buffer;
        });
    }
    for (auto& thread : threads) thread.join();
    // Sole owner again: writing does not copy.
    const unsigned char* before = static_cast<const liba::Buffer&>(buffer).data();
    EXPECT_EQ(buffer.data(), before);
}

}
