/*
 * Sorts Linux errno values into the program's failure codes with a single switch; several values
 * share one code, and a value that no case names, 0 included, comes out as kDiskMediaError.
 */
#include "platform/failure.h"

#include <cerrno>

namespace sw {

int FailureCodeForErrno(int err) {
  switch (err) {
    case ENOENT: case ENOTDIR: return kFileNotFound;
    case ENOSPC: case EDQUOT: case EFBIG: return kDiskFull;
    case EMFILE: case ENFILE: return kTooManyFiles;
    case EACCES: case EPERM: case EROFS: return kPermissionDenied;
    case ELOOP: case EISDIR: return kPermissionDenied;  // a link or directory refused
    case EIO: return kDiskMediaError;
    case ENOMEM: return kOutOfMemory;
    case EAGAIN: case EBUSY: case ENXIO: case ENODEV: case ENOMEDIUM: return kDiskNotReady;
    default: return kDiskMediaError;
  }
}

}  // namespace sw
