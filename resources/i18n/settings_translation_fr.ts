<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ (saved)</source>
      <translation>%@ (enregistré)</translation>
    </message>
    <message>
      <source>%@ GB</source>
      <translation>%@ Go</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ Mo</translation>
    </message>
    <message>
      <source>%@ downloaded</source>
      <translation>%@ téléchargés</translation>
    </message>
    <message>
      <source>%@ of %@ downloaded</source>
      <translation>%@ sur %@ téléchargés</translation>
    </message>
    <message>
      <source>%@ remaining</source>
      <translation>%@ restants</translation>
    </message>
    <message>
      <source>AI Provider</source>
      <translation>Fournisseur d’IA</translation>
    </message>
    <message>
      <source>API Key</source>
      <translation>Clé API</translation>
    </message>
    <message>
      <source>API Key status</source>
      <translation>État de la clé API</translation>
    </message>
    <message>
      <source>API key set: %@</source>
      <translation>Clé API définie : %@</translation>
    </message>
    <message>
      <source>API key works, but it could not be saved to Keychain. Try saving the key again.</source>
      <translation>La clé API fonctionne, mais elle n’a pas pu être enregistrée dans le trousseau. Essayez de l’enregistrer à nouveau.</translation>
    </message>
    <message>
      <source>About %@ remaining</source>
      <translation>Environ %@ restantes</translation>
    </message>
    <message>
      <source>Add Key…</source>
      <translation>Ajouter une clé…</translation>
    </message>
    <message>
      <source>An API key is stored, but no keychain service is running.</source>
      <translation>Une clé d’API est enregistrée, mais aucun service de trousseau n’est en cours d’exécution.</translation>
    </message>
    <message>
      <source>An API key is stored, but the keychain is locked.</source>
      <translation>Une clé d’API est enregistrée, mais le trousseau est verrouillé.</translation>
    </message>
    <message>
      <source>Balanced Offline</source>
      <translation>Hors ligne équilibré</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Annuler</translation>
    </message>
    <message>
      <source>Current translation prompt</source>
      <translation>Prompt de traduction actuel</translation>
    </message>
    <message>
      <source>Custom model ID</source>
      <translation>Identifiant de modèle personnalisé</translation>
    </message>
    <message>
      <source>Custom prompt</source>
      <translation>Prompt personnalisé</translation>
    </message>
    <message>
      <source>DeepL uses its own translation engine. The custom prompt is not sent.</source>
      <translation>DeepL utilise son propre moteur de traduction. Le prompt personnalisé n’est pas envoyé.</translation>
    </message>
    <message>
      <source>Delete Offline Engine</source>
      <translation>Supprimer le moteur hors ligne</translation>
    </message>
    <message>
      <source>Edit Key…</source>
      <translation>Modifier la clé…</translation>
    </message>
    <message>
      <source>Edit prompt…</source>
      <translation>Modifier le prompt…</translation>
    </message>
    <message>
      <source>Elapsed: %@</source>
      <translation>Écoulé : %@</translation>
    </message>
    <message>
      <source>Fast Offline</source>
      <translation>Hors ligne rapide</translation>
    </message>
    <message>
      <source>Global translation prompt</source>
      <translation>Prompt de traduction global</translation>
    </message>
    <message>
      <source>I want to use my own AI models</source>
      <translation>Je veux utiliser mes propres modèles d’IA</translation>
    </message>
    <message>
      <source>Install Offline Engine…</source>
      <translation>Installer le moteur hors ligne…</translation>
    </message>
    <message>
      <source>Installing offline engine…</source>
      <translation>Installation du moteur hors ligne…</translation>
    </message>
    <message>
      <source>Loading models…</source>
      <translation>Chargement des modèles…</translation>
    </message>
    <message>
      <source>Model</source>
      <translation>Modèle</translation>
    </message>
    <message>
      <source>No API key set</source>
      <translation>Aucune clé API définie</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be saved.</source>
      <translation>Aucun service de trousseau n’est en cours d’exécution, la clé d’API ne peut donc pas être enregistrée.</translation>
    </message>
    <message>
      <source>No model loaded</source>
      <translation>Aucun modèle chargé</translation>
    </message>
    <message>
      <source>No models returned. You can type a model ID manually.</source>
      <translation>Aucun modèle renvoyé. Vous pouvez saisir un identifiant de modèle à la main.</translation>
    </message>
    <message>
      <source>No network data for %@. Waiting to resume…</source>
      <translation>Aucune donnée réseau depuis %@. En attente de reprise…</translation>
    </message>
    <message>
      <source>Offline engine not installed</source>
      <translation>Moteur hors ligne non installé</translation>
    </message>
    <message>
      <source>Offline engine ready</source>
      <translation>Moteur hors ligne prêt</translation>
    </message>
    <message>
      <source>Offline engine status</source>
      <translation>État du moteur hors ligne</translation>
    </message>
    <message>
      <source>Offline install failed</source>
      <translation>Échec de l’installation hors ligne</translation>
    </message>
    <message>
      <source>Paste API key</source>
      <translation>Collez la clé API</translation>
    </message>
    <message>
      <source>Placeholders: {{source}} {{target}}</source>
      <translation>Espaces réservés : {{source}} {{target}}</translation>
    </message>
    <message>
      <source>Platform</source>
      <translation>Plateforme</translation>
    </message>
    <message>
      <source>Pro Mode</source>
      <translation>Mode Pro</translation>
    </message>
    <message>
      <source>Reading the API key from the keychain…</source>
      <translation>Lecture de la clé d’API dans le trousseau…</translation>
    </message>
    <message>
      <source>Refresh models</source>
      <translation>Actualiser les modèles</translation>
    </message>
    <message>
      <source>Reinstall…</source>
      <translation>Réinstaller…</translation>
    </message>
    <message>
      <source>Reset to default</source>
      <translation>Rétablir la valeur par défaut</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Enregistrer</translation>
    </message>
    <message>
      <source>Smart Offline</source>
      <translation>Hors ligne intelligent</translation>
    </message>
    <message>
      <source>The API key could not be removed from Keychain.</source>
      <translation>La clé API n’a pas pu être supprimée du trousseau.</translation>
    </message>
    <message>
      <source>The API key could not be saved to Keychain. Try saving the key again.</source>
      <translation>La clé API n’a pas pu être enregistrée dans le trousseau. Essayez de l’enregistrer à nouveau.</translation>
    </message>
    <message>
      <source>Translation Prompt</source>
      <translation>Prompt de traduction</translation>
    </message>
    <message>
      <source>Unlock…</source>
      <translation>Déverrouiller…</translation>
    </message>
    <message>
      <source>Velarix Best&amp;Fast (Online)</source>
      <translation>Velarix Best&amp;Fast (en ligne)</translation>
    </message>
    <message>
      <source>When this is on, more platforms appear in the Platform menu and you can enter your personal API key.</source>
      <translation>Lorsque cette option est activée, d’autres plateformes apparaissent dans le menu Plateforme et vous pouvez saisir votre propre clé API.</translation>
    </message>
  </context>
</TS>
