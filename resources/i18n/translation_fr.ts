<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>A network error occurred (code %d).</source>
      <translation>Une erreur réseau s’est produite (code %d).</translation>
    </message>
    <message>
      <source>A secure connection to the server could not be made.</source>
      <translation>Impossible d’établir une connexion sécurisée avec le serveur.</translation>
    </message>
    <message>
      <source>A server with the specified hostname could not be found.</source>
      <translation>Aucun serveur portant le nom d’hôte indiqué n’a été trouvé.</translation>
    </message>
    <message>
      <source>API error %lld</source>
      <translation>Erreur d’API %lld</translation>
    </message>
    <message>
      <source>API error %lld: %@</source>
      <translation>Erreur d’API %lld : %@</translation>
    </message>
    <message>
      <source>API key is not set. Open Settings and add your key.</source>
      <translation>Aucune clé d’API n’est définie. Ouvrez les Réglages et ajoutez votre clé.</translation>
    </message>
    <message>
      <source>Accessibility permission is required to replace text. Velarix needs an X11 session that allows synthetic keyboard input (XTEST); see Velarix Settings → Accessibility.</source>
      <translation>L’autorisation d’accessibilité est nécessaire pour remplacer le texte. Velarix a besoin d’une session X11 qui autorise les saisies clavier simulées (XTEST) ; voir Réglages de Velarix → Accessibilité.</translation>
    </message>
    <message>
      <source>Could not connect to the server.</source>
      <translation>Impossible de se connecter au serveur.</translation>
    </message>
    <message>
      <source>Could not paste the translated text.</source>
      <translation>Impossible de coller le texte traduit.</translation>
    </message>
    <message>
      <source>Invalid API URL.</source>
      <translation>URL d’API non valide.</translation>
    </message>
    <message>
      <source>Keys are sent only over HTTPS or to this computer. Check the API address.</source>
      <translation>Les clés ne sont envoyées que par HTTPS ou vers cet ordinateur. Vérifiez l’adresse de l’API.</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be read.</source>
      <translation>Aucun service de trousseau n’est en cours d’exécution, la clé d’API ne peut donc pas être lue.</translation>
    </message>
    <message>
      <source>No text selected.</source>
      <translation>Aucun texte sélectionné.</translation>
    </message>
    <message>
      <source>Offline engine stopped. Try translating again.</source>
      <translation>Le moteur hors ligne s’est arrêté. Relancez la traduction.</translation>
    </message>
    <message>
      <source>The API key contains characters that cannot be sent, such as a line break or a tab. Open Settings and enter your key again.</source>
      <translation>La clé d’API contient des caractères qui ne peuvent pas être envoyés, comme un saut de ligne ou une tabulation. Ouvrez les Réglages et saisissez à nouveau votre clé.</translation>
    </message>
    <message>
      <source>The answer from %@ was far too large and was not read.</source>
      <translation>La réponse de %@ était beaucoup trop volumineuse et n’a pas été lue.</translation>
    </message>
    <message>
      <source>The data couldn't be read because it isn't in the correct format.</source>
      <translation>Impossible de lire les données, car leur format est incorrect.</translation>
    </message>
    <message>
      <source>The keyboard layout has no key for the copy keystroke. Add a layout with Latin letters, such as English (US), and try again.</source>
      <translation>La disposition du clavier n’a aucune touche pour le raccourci de copie. Ajoutez une disposition avec des lettres latines, comme Anglais (États-Unis), puis réessayez.</translation>
    </message>
    <message>
      <source>The keychain is locked, so the API key cannot be read; unlock it and try again.</source>
      <translation>Le trousseau est verrouillé, la clé d’API ne peut donc pas être lue ; déverrouillez-le et réessayez.</translation>
    </message>
    <message>
      <source>The network connection was lost.</source>
      <translation>La connexion réseau a été perdue.</translation>
    </message>
    <message>
      <source>The request timed out.</source>
      <translation>La requête a expiré.</translation>
    </message>
    <message>
      <source>The request was cancelled.</source>
      <translation>La requête a été annulée.</translation>
    </message>
    <message>
      <source>The server redirected the request to an address that is not followed.</source>
      <translation>Le serveur a redirigé la requête vers une adresse qui n’est pas suivie.</translation>
    </message>
    <message>
      <source>Unexpected response from the AI provider.</source>
      <translation>Réponse inattendue du fournisseur d’IA.</translation>
    </message>
  </context>
</TS>
