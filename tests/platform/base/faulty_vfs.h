// A SQLite file layer over the system's that can fail on demand, as a full disk or a failing
// device would, and counts the reads it passes on. Registered under the name kFaultyVfs.
#pragma once

#include <sqlite3.h>

#include <cstring>

inline constexpr const char* kFaultyVfs = "faulty";

struct FaultyVfsState {
  bool failOpen = false;    // opening the main database file fails with SQLITE_IOERR
  bool failWrites = false;  // every write fails with SQLITE_FULL
  int reads = 0;            // reads passed on to the system's layer
};

inline FaultyVfsState& FaultyVfs() {
  static FaultyVfsState state;
  return state;
}

namespace faulty_vfs_detail {
struct File {
  sqlite3_file base;
  sqlite3_file* real;  // the system layer's file, allocated right after this struct
};
inline sqlite3_vfs* Real() { return sqlite3_vfs_find(nullptr); }
inline sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
inline int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  ++FaultyVfs().reads;
  return R(f)->pMethods->xRead(R(f), out, n, at);
}
inline int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  if (FaultyVfs().failWrites) return SQLITE_FULL;
  return R(f)->pMethods->xWrite(R(f), in, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
inline int Sync(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
inline int Lock(sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
inline int CheckLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
inline int Control(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
inline int Device(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
inline int ShmUnmap(sqlite3_file* f, int remove) { return R(f)->pMethods->xShmUnmap(R(f), remove); }

// Version 2: no memory-mapped reads, so every read goes through Read above.
inline const sqlite3_io_methods kMethods = {
    2,        &Close,      &Read,   &Write,  &Truncate, &Sync,       &FileSize, &Lock,   &Unlock, &CheckLock,
    &Control, &SectorSize, &Device, &ShmMap, &ShmLock,  &ShmBarrier, &ShmUnmap, nullptr, nullptr};

inline int Open(sqlite3_vfs*, const char* name, sqlite3_file* out, int flags, int* outFlags) {
  out->pMethods = nullptr;
  if (FaultyVfs().failOpen && (flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_IOERR;
  File* file = reinterpret_cast<File*>(out);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
  if (rc == SQLITE_OK) out->pMethods = &kMethods;
  return rc;
}
inline int Delete(sqlite3_vfs*, const char* name, int sync) { return Real()->xDelete(Real(), name, sync); }
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Real()->xAccess(Real(), name, flags, out);
}
inline int FullPath(sqlite3_vfs*, const char* name, int n, char* out) {
  return Real()->xFullPathname(Real(), name, n, out);
}
inline int Randomness(sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); }
inline int Sleep(sqlite3_vfs*, int micro) { return Real()->xSleep(Real(), micro); }
inline int Now(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }
}  // namespace faulty_vfs_detail

// Registers the layer once (not as the default); later calls do nothing.
inline void RegisterFaultyVfs() {
  namespace d = faulty_vfs_detail;
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v{};
    v.iVersion = 1;
    v.szOsFile = int(sizeof(d::File)) + d::Real()->szOsFile;
    v.mxPathname = d::Real()->mxPathname;
    v.zName = kFaultyVfs;
    v.xOpen = &d::Open;
    v.xDelete = &d::Delete;
    v.xAccess = &d::Access;
    v.xFullPathname = &d::FullPath;
    v.xRandomness = &d::Randomness;
    v.xSleep = &d::Sleep;
    v.xCurrentTime = &d::Now;
    return v;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  (void)registered;
}
