// Trace output of the KS object family.
//
// Every constructor, destructor and pool operation of the family writes one
// fixed line to standard error. The lines are for debugging only; nothing in
// the program reads them. Tracing is off by default and is switched on
// process-wide when a program is asked to trace (tessaly-convert --trace,
// tessaly --trace or TESSALY_TRACE=1). When it is off, nothing is formatted
// or written. Strings marked secret (passwords) are traced as "<secret>".
#pragma once

// Turns the trace lines on or off for the whole process (thread-safe).
void KSSetTraceEnabled(bool on);

// True while trace lines are written.
bool KSTraceEnabled();

// Buffered mode (off by default): lines are collected and written to standard
// error in blocks of 64 KiB, and at exit. A program that keeps tracing on for a
// long conversion turns it on; the lines and their order stay the same.
// Turning it off writes what is pending.
void KSSetTraceBuffered(bool on);

// Writes pending buffered lines and flushes standard error.
void KSTraceFlush();

// Writes `line` to standard error exactly as given (the caller supplies the
// trailing newline). Does nothing when tracing is off or `line` is null.
void KSTraceLine(const char* line);

// printf-style variant: formats and writes one line, only when tracing is on.
void KSTraceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "Bogus memory allocation size\n" to standard error (whatever the trace
// switch says) and ends the process with exit code 1. Used when a container of
// the family cannot grow (size limit reached or memory exhausted).
[[noreturn]] void KSFailAllocation();
