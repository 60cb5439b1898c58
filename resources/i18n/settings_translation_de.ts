<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ (saved)</source>
      <translation>%@ (gespeichert)</translation>
    </message>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>%@ downloaded</source>
      <translation>%@ geladen</translation>
    </message>
    <message>
      <source>%@ of %@ downloaded</source>
      <translation>%@ von %@ geladen</translation>
    </message>
    <message>
      <source>%@ remaining</source>
      <translation>%@ verbleibend</translation>
    </message>
    <message>
      <source>AI Provider</source>
      <translation>KI-Anbieter</translation>
    </message>
    <message>
      <source>API Key</source>
      <translation>API-Schlüssel</translation>
    </message>
    <message>
      <source>API Key status</source>
      <translation>Status des API-Schlüssels</translation>
    </message>
    <message>
      <source>API key set: %@</source>
      <translation>API-Schlüssel festgelegt: %@</translation>
    </message>
    <message>
      <source>API key works, but it could not be saved to Keychain. Try saving the key again.</source>
      <translation>Der API-Schlüssel funktioniert, konnte aber nicht im Schlüsselbund gesichert werden. Versuche, den Schlüssel erneut zu sichern.</translation>
    </message>
    <message>
      <source>About %@ remaining</source>
      <translation>Noch etwa %@</translation>
    </message>
    <message>
      <source>Add Key…</source>
      <translation>Schlüssel hinzufügen …</translation>
    </message>
    <message>
      <source>An API key is stored, but no keychain service is running.</source>
      <translation>Ein API-Schlüssel ist gesichert, aber es läuft kein Schlüsselbund-Dienst.</translation>
    </message>
    <message>
      <source>An API key is stored, but the keychain is locked.</source>
      <translation>Ein API-Schlüssel ist gesichert, aber der Schlüsselbund ist gesperrt.</translation>
    </message>
    <message>
      <source>Balanced Offline</source>
      <translation>Ausgewogen offline</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Current translation prompt</source>
      <translation>Aktueller Übersetzungs-Prompt</translation>
    </message>
    <message>
      <source>Custom model ID</source>
      <translation>Eigene Modell-ID</translation>
    </message>
    <message>
      <source>Custom prompt</source>
      <translation>Eigener Prompt</translation>
    </message>
    <message>
      <source>DeepL uses its own translation engine. The custom prompt is not sent.</source>
      <translation>DeepL verwendet eine eigene Übersetzungs-Engine. Der eigene Prompt wird nicht gesendet.</translation>
    </message>
    <message>
      <source>Delete Offline Engine</source>
      <translation>Offline-Engine löschen</translation>
    </message>
    <message>
      <source>Edit Key…</source>
      <translation>Schlüssel bearbeiten …</translation>
    </message>
    <message>
      <source>Edit prompt…</source>
      <translation>Prompt bearbeiten …</translation>
    </message>
    <message>
      <source>Elapsed: %@</source>
      <translation>Vergangen: %@</translation>
    </message>
    <message>
      <source>Fast Offline</source>
      <translation>Schnell offline</translation>
    </message>
    <message>
      <source>Global translation prompt</source>
      <translation>Allgemeiner Übersetzungs-Prompt</translation>
    </message>
    <message>
      <source>I want to use my own AI models</source>
      <translation>Ich möchte meine eigenen KI-Modelle nutzen</translation>
    </message>
    <message>
      <source>Install Offline Engine…</source>
      <translation>Offline-Engine installieren …</translation>
    </message>
    <message>
      <source>Installing offline engine…</source>
      <translation>Offline-Engine wird installiert …</translation>
    </message>
    <message>
      <source>Loading models…</source>
      <translation>Modelle werden geladen …</translation>
    </message>
    <message>
      <source>Model</source>
      <translation>Modell</translation>
    </message>
    <message>
      <source>No API key set</source>
      <translation>Kein API-Schlüssel festgelegt</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be saved.</source>
      <translation>Es läuft kein Schlüsselbund-Dienst, daher kann der API-Schlüssel nicht gesichert werden.</translation>
    </message>
    <message>
      <source>No model loaded</source>
      <translation>Kein Modell geladen</translation>
    </message>
    <message>
      <source>No models returned. You can type a model ID manually.</source>
      <translation>Keine Modelle erhalten. Du kannst eine Modell-ID von Hand eingeben.</translation>
    </message>
    <message>
      <source>No network data for %@. Waiting to resume…</source>
      <translation>Seit %@ keine Netzwerkdaten. Warte auf Fortsetzung …</translation>
    </message>
    <message>
      <source>Offline engine not installed</source>
      <translation>Offline-Engine nicht installiert</translation>
    </message>
    <message>
      <source>Offline engine ready</source>
      <translation>Offline-Engine bereit</translation>
    </message>
    <message>
      <source>Offline engine status</source>
      <translation>Status der Offline-Engine</translation>
    </message>
    <message>
      <source>Offline install failed</source>
      <translation>Offline-Installation fehlgeschlagen</translation>
    </message>
    <message>
      <source>Paste API key</source>
      <translation>API-Schlüssel einfügen</translation>
    </message>
    <message>
      <source>Placeholders: {{source}} {{target}}</source>
      <translation>Platzhalter: {{source}} {{target}}</translation>
    </message>
    <message>
      <source>Platform</source>
      <translation>Plattform</translation>
    </message>
    <message>
      <source>Pro Mode</source>
      <translation>Profimodus</translation>
    </message>
    <message>
      <source>Reading the API key from the keychain…</source>
      <translation>API-Schlüssel wird aus dem Schlüsselbund gelesen …</translation>
    </message>
    <message>
      <source>Refresh models</source>
      <translation>Modelle aktualisieren</translation>
    </message>
    <message>
      <source>Reinstall…</source>
      <translation>Neu installieren …</translation>
    </message>
    <message>
      <source>Reset to default</source>
      <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Sichern</translation>
    </message>
    <message>
      <source>Smart Offline</source>
      <translation>Smart offline</translation>
    </message>
    <message>
      <source>The API key could not be removed from Keychain.</source>
      <translation>Der API-Schlüssel konnte nicht aus dem Schlüsselbund entfernt werden.</translation>
    </message>
    <message>
      <source>The API key could not be saved to Keychain. Try saving the key again.</source>
      <translation>Der API-Schlüssel konnte nicht im Schlüsselbund gesichert werden. Versuche, den Schlüssel erneut zu sichern.</translation>
    </message>
    <message>
      <source>Translation Prompt</source>
      <translation>Übersetzungs-Prompt</translation>
    </message>
    <message>
      <source>Unlock…</source>
      <translation>Entsperren…</translation>
    </message>
    <message>
      <source>Velarix Best&amp;Fast (Online)</source>
      <translation>Velarix Best&amp;Fast (online)</translation>
    </message>
    <message>
      <source>When this is on, more platforms appear in the Platform menu and you can enter your personal API key.</source>
      <translation>Ist dies aktiviert, erscheinen weitere Plattformen im Menü „Plattform“ und Sie können Ihren eigenen API-Schlüssel eingeben.</translation>
    </message>
  </context>
</TS>
