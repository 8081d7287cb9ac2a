#pragma once
// Web addresses the program opens. They are settings of the program, kept here as constants.

// The product web page (status bar link, "Visit Product Page").
constexpr const char* kProductPageAddress = "https://tessaly.kestrane.example/";
