# Tables with a circle: claims/ may include documents/, which may include a
# file of claims/; records/ may include desk/, which may include viewer/,
# which may include records/.
set(reaches
    "platform:"
    "shell:platform"
    "claims:platform shell documents"
    "documents:platform shell claims/ClaimRefusal.h")
set(folder_reaches
    "documents/desk:viewer"
    "documents/viewer:records"
    "documents/records:desk"
    "documents/shared:")
