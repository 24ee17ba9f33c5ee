#!/usr/bin/python3
"""Makes the .msi with wixl, the same bytes from the same files:
    make-msi.py UPGRADE-CODE VERSION OUTPUT WIXL-ARGUMENT...

The product code is the name-based UUID of the version in the upgrade code's
namespace: each version is a product of its own, as a major upgrade needs, and
the same version always the same product. wixl draws the package code at
random and dates the summary information with its clock; both are written
again afterwards: the package code from the package's own bytes, the dates
from SOURCE_DATE_EPOCH (left as wixl wrote them where it is not set). The
cabinet takes the files' times, which the caller sets."""
import hashlib
import os
import subprocess
import sys
import uuid

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

# Seconds from 1601, where Windows' FILETIME counts, to 1970.
FILETIME_EPOCH_OFFSET = 11644473600
# The package code while the package's bytes are hashed.
NO_PACKAGE_CODE = "{00000000-0000-0000-0000-000000000000}"


def guid(code):
    return str(code).upper()


def write_summary(path, package_code, filetime):
    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 2**31 - 1)
    summary.set_string(Libmsi.Property.UUID, package_code)
    if filetime is not None:
        summary.set_filetime(Libmsi.Property.CREATED_TM, filetime)
        summary.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
    summary.persist()
    database.commit()


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    upgrade_code = uuid.UUID(sys.argv[1])
    version, output = sys.argv[2], sys.argv[3]
    product_code = guid(uuid.uuid5(upgrade_code, version))
    subprocess.run(["wixl", "-D", f"UpgradeCode={guid(upgrade_code)}", "-D", f"ProductCode={product_code}",
                    "-D", f"Version={version}", "-o", output, *sys.argv[4:]], check=True)

    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    filetime = (int(epoch) + FILETIME_EPOCH_OFFSET) * 10**7 if epoch else None
    write_summary(output, NO_PACKAGE_CODE, filetime)
    with open(output, "rb") as package:
        digest = hashlib.sha256(package.read()).hexdigest()
    write_summary(output, "{" + guid(uuid.uuid5(upgrade_code, f"package {digest}")) + "}", filetime)


if __name__ == "__main__":
    main()
