// Replaces every form of global operator new and delete with one that counts the calls made on
// each thread. Include it in exactly one source file of a program: replacement operators may be
// defined once only. Counting costs one increment; nothing else changes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

namespace test_support {

inline thread_local uint64_t allocationsOnThisThread = 0;

// Null when out of memory; every form of operator new below counts here.
[[gnu::noinline]] inline void* TryAllocate(std::size_t size, std::size_t alignment) noexcept {
  ++allocationsOnThisThread;
  size = size ? size : 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

inline void* Allocate(std::size_t size, std::size_t alignment) {
  void* p = TryAllocate(size, alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

// Out of line, so the compiler does not see free() meet a pointer from operator new.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }

}  // namespace test_support

// Every form is replaced: a sanitizer's runtime brings its own of each, which must not meet ours.
void* operator new(std::size_t size) { return test_support::Allocate(size, 0); }
void* operator new[](std::size_t size) { return test_support::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return test_support::Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return test_support::Allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return test_support::TryAllocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return test_support::TryAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return test_support::TryAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return test_support::TryAllocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { test_support::Release(p); }
void operator delete[](void* p) noexcept { test_support::Release(p); }
void operator delete(void* p, std::size_t) noexcept { test_support::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { test_support::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { test_support::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { test_support::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { test_support::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { test_support::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { test_support::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { test_support::Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { test_support::Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { test_support::Release(p); }
