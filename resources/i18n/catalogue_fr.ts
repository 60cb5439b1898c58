<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>A dedicated translation service — often excellent for European languages. Best for polished formal text. Uses your DeepL key; custom prompts are not applied.</source>
      <translation>Un service de traduction dédié — souvent excellent pour les langues européennes. Idéal pour des textes formels soignés. Utilise votre clé DeepL ; les prompts personnalisés ne sont pas appliqués.</translation>
    </message>
    <message>
      <source>Albanian</source>
      <translation>Albanais</translation>
    </message>
    <message>
      <source>Anthropic models that are careful with tone and longer writing. Choose when nuance and natural phrasing matter most.</source>
      <translation>Modèles Anthropic attentifs au ton et aux textes longs. Choisissez-les lorsque les nuances et une formulation naturelle comptent le plus.</translation>
    </message>
    <message>
      <source>Any Language</source>
      <translation>N'importe quelle langue</translation>
    </message>
    <message>
      <source>Arabic</source>
      <translation>Arabe</translation>
    </message>
    <message>
      <source>Basque</source>
      <translation>Basque</translation>
    </message>
    <message>
      <source>Belarusian</source>
      <translation>Biélorusse</translation>
    </message>
    <message>
      <source>Bengali</source>
      <translation>Bengali</translation>
    </message>
    <message>
      <source>Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose when accuracy without internet matters more than speed.</source>
      <translation>La meilleure qualité hors ligne. Excellent pour les textes formels, les termes techniques et l'argot naturel. Choisissez-le lorsque la précision sans Internet compte plus que la vitesse.</translation>
    </message>
    <message>
      <source>Best quality and speed when you are online. Handles slang, long texts, and everyday writing well. Choose this whenever you have an internet connection.</source>
      <translation>La meilleure qualité et la meilleure vitesse lorsque vous êtes en ligne. Gère bien l'argot, les textes longs et l'écriture de tous les jours. Choisissez-le dès que vous avez une connexion Internet.</translation>
    </message>
    <message>
      <source>Bosnian</source>
      <translation>Bosnien</translation>
    </message>
    <message>
      <source>Bulgarian</source>
      <translation>Bulgare</translation>
    </message>
    <message>
      <source>Capable multilingual translation at a lower API cost. Choose for technical or high-volume work on a budget.</source>
      <translation>Une traduction multilingue efficace pour un coût d'API réduit. Choisissez-la pour des travaux techniques ou volumineux à petit budget.</translation>
    </message>
    <message>
      <source>Catalan</source>
      <translation>Catalan</translation>
    </message>
    <message>
      <source>Chinese (Simplified)</source>
      <translation>Chinois (simplifié)</translation>
    </message>
    <message>
      <source>Connection status</source>
      <translation>État de la connexion</translation>
    </message>
    <message>
      <source>Croatian</source>
      <translation>Croate</translation>
    </message>
    <message>
      <source>Czech</source>
      <translation>Tchèque</translation>
    </message>
    <message>
      <source>Danish</source>
      <translation>Danois</translation>
    </message>
    <message>
      <source>Dutch</source>
      <translation>Néerlandais</translation>
    </message>
    <message>
      <source>English (UK)</source>
      <translation>Anglais (Royaume-Uni)</translation>
    </message>
    <message>
      <source>English (US)</source>
      <translation>Anglais (États-Unis)</translation>
    </message>
    <message>
      <source>Estonian</source>
      <translation>Estonien</translation>
    </message>
    <message>
      <source>European AI models with solid multilingual performance. Choose if you prefer an EU-based provider.</source>
      <translation>Modèles d'IA européens aux solides performances multilingues. Choisissez-les si vous préférez un fournisseur basé dans l'UE.</translation>
    </message>
    <message>
      <source>Faroese</source>
      <translation>Féroïen</translation>
    </message>
    <message>
      <source>Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, slang, and specialist terms. Choose when speed and disk space matter most.</source>
      <translation>L'option hors ligne la plus rapide et la plus légère. Convient aux phrases courtes et simples ; moins performante sur les textes longs, l'argot et les termes spécialisés. Choisissez-la lorsque la vitesse et l'espace disque comptent le plus.</translation>
    </message>
    <message>
      <source>Finnish</source>
      <translation>Finnois</translation>
    </message>
    <message>
      <source>French</source>
      <translation>Français</translation>
    </message>
    <message>
      <source>Galician</source>
      <translation>Galicien</translation>
    </message>
    <message>
      <source>German</source>
      <translation>Allemand</translation>
    </message>
    <message>
      <source>Get a %@ API key</source>
      <translation>Obtenir une clé API %@</translation>
    </message>
    <message>
      <source>Get a DeepL API key</source>
      <translation>Obtenir une clé API DeepL</translation>
    </message>
    <message>
      <source>Google models — fast and strong across many languages. Choose if you prefer Google AI or already have a Gemini API key.</source>
      <translation>Modèles Google — rapides et performants dans de nombreuses langues. Choisissez-les si vous préférez Google AI ou avez déjà une clé API Gemini.</translation>
    </message>
    <message>
      <source>Greek</source>
      <translation>Grec</translation>
    </message>
    <message>
      <source>Hindi</source>
      <translation>Hindi</translation>
    </message>
    <message>
      <source>Hungarian</source>
      <translation>Hongrois</translation>
    </message>
    <message>
      <source>Icelandic</source>
      <translation>Islandais</translation>
    </message>
    <message>
      <source>Indonesian</source>
      <translation>Indonésien</translation>
    </message>
    <message>
      <source>Irish</source>
      <translation>Irlandais</translation>
    </message>
    <message>
      <source>Italian</source>
      <translation>Italien</translation>
    </message>
    <message>
      <source>Japanese</source>
      <translation>Japonais</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Coréen</translation>
    </message>
    <message>
      <source>Kurdish</source>
      <translation>Kurde</translation>
    </message>
    <message>
      <source>Latin</source>
      <translation>Latin</translation>
    </message>
    <message>
      <source>Latvian</source>
      <translation>Letton</translation>
    </message>
    <message>
      <source>Lithuanian</source>
      <translation>Lituanien</translation>
    </message>
    <message>
      <source>Luxembourgish</source>
      <translation>Luxembourgeois</translation>
    </message>
    <message>
      <source>Macedonian</source>
      <translation>Macédonien</translation>
    </message>
    <message>
      <source>Malagasy</source>
      <translation>Malgache</translation>
    </message>
    <message>
      <source>Maltese</source>
      <translation>Maltais</translation>
    </message>
    <message>
      <source>Montenegrin</source>
      <translation>Monténégrin</translation>
    </message>
    <message>
      <source>Norwegian</source>
      <translation>Norvégien</translation>
    </message>
    <message>
      <source>OpenAI models with strong general translation. Choose if you already use ChatGPT or want GPT-quality results with your own key.</source>
      <translation>Modèles OpenAI offrant une solide traduction généraliste. Choisissez-les si vous utilisez déjà ChatGPT ou souhaitez des résultats de qualité GPT avec votre propre clé.</translation>
    </message>
    <message>
      <source>Polish</source>
      <translation>Polonais</translation>
    </message>
    <message>
      <source>Portuguese</source>
      <translation>Portugais</translation>
    </message>
    <message>
      <source>Romanian</source>
      <translation>Roumain</translation>
    </message>
    <message>
      <source>Russian</source>
      <translation>Russe</translation>
    </message>
    <message>
      <source>Scottish Gaelic</source>
      <translation>Gaélique écossais</translation>
    </message>
    <message>
      <source>Serbian</source>
      <translation>Serbe</translation>
    </message>
    <message>
      <source>Slovak</source>
      <translation>Slovaque</translation>
    </message>
    <message>
      <source>Slovenian</source>
      <translation>Slovène</translation>
    </message>
    <message>
      <source>Solid offline quality for European languages. A good middle ground between quality and speed when you are offline.</source>
      <translation>Une qualité hors ligne solide pour les langues européennes. Un bon compromis entre qualité et vitesse lorsque vous êtes hors ligne.</translation>
    </message>
    <message>
      <source>Spanish</source>
      <translation>Espagnol</translation>
    </message>
    <message>
      <source>Swedish</source>
      <translation>Suédois</translation>
    </message>
    <message>
      <source>Thai</source>
      <translation>Thaï</translation>
    </message>
    <message>
      <source>Turkish</source>
      <translation>Turc</translation>
    </message>
    <message>
      <source>Ukrainian</source>
      <translation>Ukrainien</translation>
    </message>
    <message>
      <source>Urdu</source>
      <translation>Ourdou</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Vietnamien</translation>
    </message>
    <message>
      <source>Welsh</source>
      <translation>Gallois</translation>
    </message>
    <message>
      <source>xAI models. Choose if you already use Grok or have an xAI API key.</source>
      <translation>Modèles xAI. Choisissez-les si vous utilisez déjà Grok ou avez une clé API xAI.</translation>
    </message>
  </context>
</TS>
