# Read by cpack before it makes a package: the sources' time for every member of the archives, so two
# builds of one commit make the same bytes.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TESSALY_SOURCE_DATE_EPOCH}")
