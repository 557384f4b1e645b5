#pragma once

// Gives memory back to the system after large bodies (documents, archives) were built or read.
// glibc keeps freed pages in its arenas, one per worker thread, and after a large buffer is freed
// raises its threshold for mapping buffers of their own, so the next document's buffers land in
// those arenas and stay resident for good.
namespace KRMemoryRelease {

// Large buffers are always mapped on their own and so unmapped when freed. Called once, early.
void install();
// After large work: returns what the allocator keeps, a moment later (repeated calls coalesce).
// Main thread only.
void soon();

// Held while a large body is on its way in or out, in pieces of a few hundred KiB allocated on
// one thread and freed on another: the pieces freed are kept for the next ones rather than given
// back at once, which would make each of them fresh pages, whose first write costs more than the
// copy. The last holder gone, the allocator gives back as before. Main thread only.
class LargeTransfer
{
public:
    LargeTransfer();
    ~LargeTransfer();
    LargeTransfer(const LargeTransfer &) = delete;
    LargeTransfer &operator=(const LargeTransfer &) = delete;
};

} // namespace KRMemoryRelease
