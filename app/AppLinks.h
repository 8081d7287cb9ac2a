#pragma once
// Addresses the program opens or hands on. They are settings of the program, kept here as constants.

// The product web page (status bar link, "Visit Product Page").
constexpr const char* kProductPageAddress = "https://tessaly.kestrane.example/";
// The maker's social page ("Follow Us").
constexpr const char* kSocialPageAddress = "https://social.kestrane.example/kestrane";
// The support mailbox ("Technical Support").
constexpr const char* kSupportEmailAddress = "support@kestrane.example";
// The update manifest the updater reads ("Check For Update...").
constexpr const char* kUpdateManifestAddress = "https://update.kestrane.example/release/tessaly-windows/App_Update.xml";
