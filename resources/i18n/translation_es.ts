<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>A network error occurred (code %d).</source>
      <translation>Se produjo un error de red (código %d).</translation>
    </message>
    <message>
      <source>A secure connection to the server could not be made.</source>
      <translation>No se pudo establecer una conexión segura con el servidor.</translation>
    </message>
    <message>
      <source>A server with the specified hostname could not be found.</source>
      <translation>No se encontró ningún servidor con el nombre de host especificado.</translation>
    </message>
    <message>
      <source>API error %lld</source>
      <translation>Error de la API %lld</translation>
    </message>
    <message>
      <source>API error %lld: %@</source>
      <translation>Error de la API %lld: %@</translation>
    </message>
    <message>
      <source>API key is not set. Open Settings and add your key.</source>
      <translation>No se ha configurado la clave de API. Abre Ajustes y añade tu clave.</translation>
    </message>
    <message>
      <source>Accessibility permission is required to replace text. Velarix needs an X11 session that allows synthetic keyboard input (XTEST); see Velarix Settings → Accessibility.</source>
      <translation>Se necesita el permiso de accesibilidad para reemplazar texto. Velarix necesita una sesión X11 que permita la entrada de teclado sintética (XTEST); consulta Ajustes de Velarix → Accesibilidad.</translation>
    </message>
    <message>
      <source>Could not connect to the server.</source>
      <translation>No se pudo conectar con el servidor.</translation>
    </message>
    <message>
      <source>Could not paste the translated text.</source>
      <translation>No se pudo pegar el texto traducido.</translation>
    </message>
    <message>
      <source>Invalid API URL.</source>
      <translation>URL de la API no válida.</translation>
    </message>
    <message>
      <source>Keys are sent only over HTTPS or to this computer. Check the API address.</source>
      <translation>Las claves solo se envían por HTTPS o a este ordenador. Revisa la dirección de la API.</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be read.</source>
      <translation>No hay ningún servicio de llavero en ejecución, así que no se puede leer la clave de API.</translation>
    </message>
    <message>
      <source>No text selected.</source>
      <translation>No hay texto seleccionado.</translation>
    </message>
    <message>
      <source>Offline engine stopped. Try translating again.</source>
      <translation>El motor sin conexión se detuvo. Vuelve a intentar la traducción.</translation>
    </message>
    <message>
      <source>The API key contains characters that cannot be sent, such as a line break or a tab. Open Settings and enter your key again.</source>
      <translation>La clave de API contiene caracteres que no se pueden enviar, como un salto de línea o un tabulador. Abre Ajustes y vuelve a introducir tu clave.</translation>
    </message>
    <message>
      <source>The answer from %@ was far too large and was not read.</source>
      <translation>La respuesta de %@ era demasiado grande y no se leyó.</translation>
    </message>
    <message>
      <source>The data couldn't be read because it isn't in the correct format.</source>
      <translation>No se pudieron leer los datos porque no tienen el formato correcto.</translation>
    </message>
    <message>
      <source>The keyboard layout has no key for the copy keystroke. Add a layout with Latin letters, such as English (US), and try again.</source>
      <translation>La distribución del teclado no tiene ninguna tecla para el atajo de copiar. Añade una distribución con letras latinas, como Inglés (EE. UU.), e inténtalo de nuevo.</translation>
    </message>
    <message>
      <source>The keychain is locked, so the API key cannot be read; unlock it and try again.</source>
      <translation>El llavero está bloqueado, así que no se puede leer la clave de API; desbloquéalo e inténtalo de nuevo.</translation>
    </message>
    <message>
      <source>The network connection was lost.</source>
      <translation>Se perdió la conexión de red.</translation>
    </message>
    <message>
      <source>The request timed out.</source>
      <translation>La solicitud ha excedido el tiempo de espera.</translation>
    </message>
    <message>
      <source>The request was cancelled.</source>
      <translation>Se canceló la solicitud.</translation>
    </message>
    <message>
      <source>The server redirected the request to an address that is not followed.</source>
      <translation>El servidor redirigió la solicitud a una dirección que no se sigue.</translation>
    </message>
    <message>
      <source>Unexpected response from the AI provider.</source>
      <translation>Respuesta inesperada del proveedor de IA.</translation>
    </message>
  </context>
</TS>
