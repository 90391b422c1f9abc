# Lists every use of QtTest's QVERIFY, QCOMPARE, QFAIL and QTRY_* macros under TESTS_DIR and fails if
# there is one: tests wait with TestWait.h and check with GoogleTest's own macros.
file(GLOB_RECURSE sources "${TESTS_DIR}/*.cpp" "${TESTS_DIR}/*.h")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "Q(TRY_[A-Z0-9_]+|VERIFY[A-Z0-9_]*|COMPARE[A-Z0-9_]*|FAIL) *\\(")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH name "${TESTS_DIR}" "${source}")
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${name}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "QtTest macros cannot fail a GoogleTest test; use ASSERT_EVENTUALLY* or "
                        "EXPECT_EVENTUALLY* from TestWait.h, and GoogleTest's own checks:${found}")
endif()
